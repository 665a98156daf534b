// The case model's bookmarks over a case written by the iPhone stand-in from a scenario of its own: grids whose
// headers choose a row's summary cell, a grid of four notes and one picture. The editor is answered through the
// modal seam.

#include "model/DatabaseModel.h"
#include "model/StoredText.h"
#include "model/crypt/DatabaseCryptor.h"
#include "mvc/MVC_Model.h"
#include "tests/mvc/support/CaseModelFixture.h"
#include "widgets/CustomTableModel.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/EditBookmarkDialogWidget.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextEdit>

#include <functional>
#include <vector>

namespace {

using ModelViewController::GridModel;
using ModelViewController::MVC_Model;

// The same number as the scenario's pluginId; the two have to change together.
constexpr int32_t IPhoneId = 37;
// A content type as the scenario writes it, not a position. The model's calls take the position,
// which is looked up in GetContentFeatures because it depends on the categories the case holds.
constexpr int OrganizerFeature = 8;

// The tables are the organizer's: the file's "Contacts" feature files them there.
const char* const BookmarkScenario = R"({ "pluginId": 37, "deviceName": "Bookmark phone", "features": [
  { "name": "Contacts", "contentType": 8, "steps": [ { "step": "folder", "name": "Tables", "steps": [
    { "step": "grid", "name": "NumberText", "columns": [ { "name": "Number", "type": "text" }, { "name": "Text", "type": "text" } ],
      "rows": [ [ "", "hi" ] ] },
    { "step": "grid", "name": "NameNumber", "columns": [ { "name": "Name", "type": "text" }, { "name": "Number", "type": "text" } ],
      "rows": [ [ "", "123" ] ] },
    { "step": "grid", "name": "DateBody", "columns": [ { "name": "Date", "type": "text" }, { "name": "Body", "type": "text" } ],
      "rows": [ [ "1/1/2010", "x" ] ] },
    { "step": "grid", "name": "LowerName", "columns": [ { "name": "name", "type": "text" }, { "name": "Text", "type": "text" } ],
      "rows": [ [ "a", "b" ] ] },
    { "step": "grid", "name": "Photo",
      "columns": [ { "name": "Date", "type": "text" }, { "name": "Photo", "type": "picture" }, { "name": "Name", "type": "text" } ],
      "rows": [ [ "d", { "media": "png" }, "n" ] ] },
    { "step": "grid", "name": "Notes", "columns": [ { "name": "Body", "type": "text" }, { "name": "Title", "type": "text" } ],
      "rows": [ [ "first", "A" ], [ "second", "B" ], [ "third", "C" ], [ "fourth", "D" ] ] } ] } ] },
  { "name": "Camera roll", "contentType": 16, "steps": [ { "step": "folder", "name": "DCIM", "steps": [
    { "step": "binary", "name": "IMG_0001.PNG", "media": "png" }, { "step": "binary", "name": "IMG_0002.PNG", "media": "png" } ] } ] },
  { "name": "Videos", "contentType": 32, "steps": [ { "step": "binary", "name": "CLIP.MP4", "media": "mp4" } ] },
  { "name": "Files", "contentType": 8, "steps": [ { "step": "binary", "name": "lost.bin", "size": 100, "seed": 1, "nodeType": 20 } ] } ] })";

// What the editor looked like when it was run.
struct ShownEditor {
    QString title;
    // This and the tool flag start as the opposite of what the tests expect of an editor opened by
    // the model: no parent, and a tool window.
    bool hasParent = true;
    bool tool = false;
    QStringList headers;
    QStringList cells;
    QString name;
    QString description;
};

// Answers every bookmark editor: accepts it with the next name and description, or cancels it.
class EditorAnswers {
public:
    EditorAnswers()
        : handler_([this](QDialog& dialog) { return Answer(dialog); })
    {
    }

    // Answers are used up in the order they were queued, one per editor, so each has to be queued
    // before the call that opens its editor.
    void Accept(const QString& name, const QString& description = QString()) { answers_.push_back({ true, name, description }); }
    void Cancel() { answers_.push_back({ false, {}, {} }); }

    std::vector<ShownEditor> shown;

private:
    struct Answer_ {
        bool accept;
        QString name;
        QString description;
    };

    // Stands in for the user while an editor is run. It records the dialog before touching it, so
    // the shown entry holds what the model put there and not the answer, and then returns the
    // dialog code the model acts on. An editor with no queued answer is still recorded, fails the
    // test and is rejected, so the test goes on instead of waiting for input.
    int Answer(QDialog& dialog)
    {
        ShownEditor seen;
        seen.title = dialog.windowTitle();
        seen.hasParent = dialog.parent() != nullptr;
        // The window type is a value under a mask, not a single flag: Qt::Tool shares bits with
        // Qt::Dialog, so testing bits alone would not tell the two apart.
        seen.tool = (dialog.windowFlags() & Qt::WindowType_Mask) == Qt::Tool;
        const auto* row = dialog.findChild<QTableWidget*>(QStringLiteral("tableWidgetRowView"));
        // A table widget gives null for headers and cells that were never set; they are recorded
        // as empty texts so that both lists keep one entry per column. An editor without the row
        // table leaves both lists empty.
        for (int column = 0; row && column < row->columnCount(); ++column) {
            seen.headers.append(row->horizontalHeaderItem(column) ? row->horizontalHeaderItem(column)->text() : QString());
            seen.cells.append(row->item(0, column) ? row->item(0, column)->text() : QString());
        }
        // Both fields are found by object name, so a rename in the dialog has to be followed here.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("lineEditName"));
        auto* details = dialog.findChild<QTextEdit*>(QStringLiteral("textEditDetails"));
        seen.name = name->text();
        seen.description = details->toPlainText();
        shown.push_back(seen);
        if (answers_.empty()) {
            ADD_FAILURE() << "an editor nobody expected: " << seen.title.toStdString();
            return int(QDialog::Rejected);
        }
        // Copied, because the erase on the next line would leave a reference to the front entry
        // pointing at another answer or at none.
        const Answer_ answer = answers_.front();
        answers_.erase(answers_.begin());
        if (!answer.accept)
            return int(QDialog::Rejected);
        name->setText(answer.name);
        details->setPlainText(answer.description);
        return int(QDialog::Accepted);
    }

    std::vector<Answer_> answers_;
    // Declared last, so the answers and the record exist before the handler that uses them through
    // this object, and the handler goes before they do.
    ScopedModalHandler handler_;
};

// Looks the key up in the model's own translation context. Without a matching translation Qt
// returns the key itself, so a comparison with the model's text holds whether or not a translator
// is installed.
QString Translated(const char* key)
{
    return QCoreApplication::translate("ModelViewController::MVC_Model", key);
}

QStringList Names(const QVector<Model::BookmarkData>& bookmarks)
{
    QStringList names;
    for (const Model::BookmarkData& bookmark : bookmarks)
        names.append(bookmark.name);
    return names;
}

class CaseModelBookmarksTest : public CaseModelFixture {
protected:
    void SetUp() override
    {
        // The base goes first: model_ has to exist before its signals can be connected. From here
        // on each test finds the announced bookmarks in added_ and the captions of the messages in
        // messages_, and an empty messages_ means that nothing was reported to the user.
        CaseModelFixture::SetUp();
        QObject::connect(model_.get(), &MVC_Model::signalBookmarkAdded,
            [this](const Model::BookmarkData& bookmark) { added_.append(bookmark); });
        QObject::connect(model_.get(), &MVC_Model::signalShowMessage,
            [this](const QString& caption, const QString&, ModelViewController::MessageIcon) { messages_.append(caption); });
    }

    // Opens a fresh copy of the scenario's case, changed first when asked; the case is acquired once per process.
    void OpenFilledCase(const std::function<void(Model::DatabaseModel&)>& change = {})
    {
        OpenAcquiredCopy(
            QStringLiteral("bookmarks"),
            [this] {
                const QString file = CasePath(QStringLiteral("bookmarks.json"));
                QFile scenario(file);
                ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
                scenario.write(BookmarkScenario);
                // Closed before the acquisition, so that the buffered text is on disk when the
                // file is read. The assertions in here leave only this lambda, not the test that
                // called it.
                scenario.close();
                ASSERT_EQ(Acquire(SimulatedDevice(IPhoneId, file)).code, PluginManager::StatusCode::Successful);
            },
            change);
    }

    Model::DatabaseModel& Case() { return *model_->GetDatabaseModel(); }

    // The organizer's grid of that name, its tables built quietly.
    GridModel Grid(const QString& name)
    {
        // The position of the category, which is what FillModels and the grid groups are addressed
        // by.
        const int feature = model_->GetContentFeatures().indexOf(OrganizerFeature);
        // As the examiner opens the category: its tables are made.
        model_->FillModels(feature, false);
        for (const GridModel& grid : model_->GetGridGroups().value(feature))
            if (grid.name == name)
                return grid;
        ADD_FAILURE() << "no grid " << name.toStdString();
        return GridModel();
    }

    // Asks the grid's table to bookmark a row, as its context menu does.
    void BookmarkRow(const QString& gridName, int row, int column = 0)
    {
        // The assertion below leaves only this helper, so a test that depends on the bookmark
        // checks the outcome itself. The row is passed on unchecked, which lets a test ask for a
        // row the grid does not have.
        const GridModel grid = Grid(gridName);
        ASSERT_NE(grid.table, nullptr);
        emit grid.table->signalAddToBookmarks(grid.table.get(), row, column);
    }

    // The names of the bookmarks the case holds, by id.
    QStringList StoredNames()
    {
        QStringList names;
        // Ordered by id so that the result can be compared with the model's list, which holds the
        // bookmarks in the order they were added.
        QSqlQuery query = Execute(Case(), QStringLiteral("SELECT NAME FROM BOOKMARKS ORDER BY ID"));
        while (query.next())
            names.append(query.value(0).toString());
        return names;
    }

    QString AttachedText(int bookmarkId)
    {
        const int dataId = Scalar(Case(),
            QStringLiteral("SELECT C.ID_DATA FROM BOOKMARK_PROPERTIES B JOIN PROPERTY_CELLS C ON C.ID = B.ID_CELL_TEXT "
                           "WHERE B.ID_BOOKMARK = ?"),
            { bookmarkId })
                               .toInt();
        QSqlQuery query = Execute(Case(), QStringLiteral("SELECT DATA, CRYPTED FROM DATAS WHERE ID = ?"), { dataId });
        if (!query.next())
            return QStringLiteral("<none>");
        return Model::StoredText::Decode(Model::DatabaseCryptor::Decrypt(query.value(1).toInt(), query.value(0).toByteArray()));
    }

    // The stored-file id of the file of that name.
    int FileId(const QString& name)
    {
        // Goes by name alone, so file names have to be unique within the scenario. The id is that
        // of the stored file, which is not the id of its item in KRITEMS.
        return Scalar(Case(),
            QStringLiteral(
                "SELECT BINARIES.ID FROM BINARIES JOIN KRITEMS ON KRITEMS.ID = BINARIES.ID_KRITEM WHERE KRITEMS.NAME = ?"),
            { name })
            .toInt();
    }

    QVector<Model::BookmarkData> added_;
    QStringList messages_;
};

// Bookmarks the only row of five grids in turn, and compares the bookmark as announced, as kept in
// the model's list and as stored in the case. The rest of the test covers requests that must leave
// all three unchanged.
TEST_F(CaseModelBookmarksTest, AGridRowIsBookmarkedWithItsSummaryCellAndItsNonEmptyCells)
{
    OpenFilledCase();
    struct Row {
        const char* grid;
        const char* summary;
        const char* properties;
        bool icon;
    };
    // Grid, expected summary, expected attached text, and whether the summary carries an icon. In
    // NumberText the Number cell is empty, so the summary is taken from Text and the attached text
    // leaves Number out. In Photo the picture cell adds no text but gives the icon, while the
    // summary text comes from Name and not from Date.
    const Row cases[] = {
        { "NumberText", "hi", "Text: hi; ", false },
        { "NameNumber", "123", "Number: 123; ", false },
        { "DateBody", "1/1/2010", "Date: 1/1/2010; Body: x; ", false },
        // The header test is exact.
        { "LowerName", "b", "name: a; Text: b; ", false },
        { "Photo", "n", "Date: d; Name: n; ", true },
    };
    EditorAnswers editors;
    for (const Row& entry : cases) {
        SCOPED_TRACE(entry.grid);
        const GridModel grid = Grid(QString::fromLatin1(entry.grid));
        ASSERT_NE(grid.table, nullptr);
        editors.Accept(QString::fromLatin1(entry.grid), QStringLiteral("why"));
        const int before = added_.size();
        // Column 1 is asked for in every grid, although the summary may come from another one:
        // DateBody is summed up by its column 0. This keeps the cell of the bookmark and the cell
        // of its summary apart in the checks below.
        BookmarkRow(grid.name, 0, 1);
        ASSERT_EQ(added_.size(), before + 1);

        const Model::BookmarkData announced = added_.last();
        // A grid row is announced before its id is filled in, with -1; the model's own list, read
        // below, has the stored id. A stored file's bookmark is announced with its id, as the next
        // test shows.
        EXPECT_EQ(announced.bookmarkId, -1);
        EXPECT_EQ(announced.name, grid.name);
        EXPECT_EQ(announced.summary.value(Qt::DisplayRole).toString(), QString::fromLatin1(entry.summary));
        const QIcon icon = qvariant_cast<QIcon>(announced.summary.value(Qt::DecorationRole));
        EXPECT_EQ(!icon.isNull(), entry.icon);
        if (entry.icon) {
            // Icons have no equality operator, so both are rendered at the same small size and
            // compared as images.
            EXPECT_EQ(icon.pixmap(2, 2).toImage(), grid.table->item(0, 1)->icon().pixmap(2, 2).toImage());
        }

        const Model::BookmarkData kept = model_->GetBookmarks().last();
        const int storedId = Scalar(Case(), QStringLiteral("SELECT MAX(ID) FROM BOOKMARKS")).toInt();
        EXPECT_EQ(kept.bookmarkId, storedId);
        // The bookmark keeps the cell that was asked for, not the summary's cell, and its row id
        // has to be the row of that cell.
        EXPECT_EQ(kept.cellId, grid.table->item(0, 1)->data(Qt::UserRole).toInt());
        EXPECT_EQ(kept.rowId, Case().GridReads().GetRowIdByCellId(kept.cellId));
        QSqlQuery stored = Execute(Case(), QStringLiteral("SELECT ID_ROW, ID_KRITEM FROM BOOKMARKS WHERE ID = ?"), { storedId });
        ASSERT_TRUE(stored.next());
        EXPECT_EQ(stored.value(0).toInt(), kept.rowId);
        // A row's bookmark is stored under the item that its grid belongs to.
        EXPECT_EQ(stored.value(1).toInt(),
            Scalar(Case(), QStringLiteral("SELECT ID_KRITEM FROM GRIDS WHERE ID = ?"), { grid.gridId }).toInt());
        EXPECT_EQ(AttachedText(storedId), QString::fromLatin1(entry.properties));
    }
    ASSERT_EQ(editors.shown.size(), std::size(cases));
    EXPECT_EQ(editors.shown[0].title, Translated("Model.EditBookmarkDialog.TitleAdd"));
    EXPECT_FALSE(editors.shown[0].hasParent);
    EXPECT_TRUE(editors.shown[0].tool);
    // The editor shows the whole row, the empty Number cell included, while the text stored with
    // the bookmark has the filled cells only.
    EXPECT_EQ(editors.shown[0].headers, QStringList({ "Number", "Text" }));
    EXPECT_EQ(editors.shown[0].cells, QStringList({ "", "hi" }));
    EXPECT_EQ(Names(model_->GetBookmarks()), QStringList({ "NumberText", "NameNumber", "DateBody", "LowerName", "Photo" }));

    // A cancelled editor stores nothing; a cell outside the table, or a table the model does not own, asks nothing.
    editors.Cancel();
    BookmarkRow(QStringLiteral("Notes"), 1);
    // The grid has rows 0 to 3. The cancelled answer was used up by row 1, so an editor opened for
    // row 4 would find no answer and fail the test.
    BookmarkRow(QStringLiteral("Notes"), 4);
    // The table has the id of a real grid but is not one the model made, so the request has to be
    // refused by the table itself and not by its grid id. The shared pointer has an empty deleter
    // because the model goes on owning the database.
    CustomTableWidget stranger(nullptr, std::shared_ptr<Model::DatabaseModel>(model_->GetDatabaseModel(), [](auto*) {}),
        Grid(QStringLiteral("Notes")).gridId);
    model_->slotAddToBookmarks(&stranger, 0, 0);
    // One more than the five accepted ones: the cancelled editor. The row outside the grid and the
    // foreign table opened none.
    EXPECT_EQ(editors.shown.size(), std::size(cases) + 1);
    EXPECT_EQ(added_.size(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(model_->GetBookmarks().size(), static_cast<int>(std::size(cases)));
    EXPECT_EQ(StoredNames().size(), static_cast<int>(std::size(cases)));
    EXPECT_TRUE(messages_.isEmpty());
}

// Takes a stored file's bookmark through adding, editing and reopening, with a grid row's bookmark
// beside it in the list, so that the differences between the two kinds show at each step.
TEST_F(CaseModelBookmarksTest, AStoredFileIsBookmarkedAndEditedBesideItsName)
{
    OpenFilledCase();
    const int fileId = FileId(QStringLiteral("IMG_0001.PNG"));
    const int itemId = Case().GetKRITEMSIDByBinaryID(fileId);
    QString md5;
    // The properties come as a list of maps, and the hash may be in any of them.
    for (const auto& property : Case().GetProperties(itemId))
        if (property.contains(QStringLiteral("MD5")))
            md5 = property.value(QStringLiteral("MD5"));
    // An MD5 is 32 hexadecimal digits. The check keeps the later comparison of the attached text
    // from succeeding with two empty strings.
    ASSERT_EQ(md5.size(), 32);

    EditorAnswers editors;
    editors.Accept(QStringLiteral("Holiday"), QStringLiteral("Beach"));
    model_->slotAddGraphicsToBookmark(fileId);
    ASSERT_EQ(editors.shown.size(), 1u);
    EXPECT_EQ(editors.shown[0].title, Translated("Model.EditBookmarkDialog.TitleAdd"));
    EXPECT_FALSE(editors.shown[0].hasParent);
    EXPECT_TRUE(editors.shown[0].tool);
    EXPECT_EQ(editors.shown[0].headers, QStringList({ "Item" }));
    EXPECT_EQ(editors.shown[0].cells, QStringList({ "IMG_0001.PNG" }));
    ASSERT_EQ(added_.size(), 1);
    const int storedId = Scalar(Case(), QStringLiteral("SELECT MAX(ID) FROM BOOKMARKS")).toInt();
    EXPECT_EQ(added_[0].bookmarkId, storedId);
    EXPECT_EQ(added_[0].itemId, itemId);
    // No grid stands behind a file's bookmark, so cell and row are both -1 and the item id alone
    // says what it points to.
    EXPECT_EQ(added_[0].cellId, -1);
    EXPECT_EQ(added_[0].rowId, -1);
    EXPECT_EQ(added_[0].summary.value(Qt::DisplayRole).toString(), QStringLiteral("IMG_0001.PNG"));
    // With a file the attached text is its MD5; with a grid row it is the list of headers and
    // values.
    EXPECT_EQ(AttachedText(storedId), md5);

    // A grid bookmark is edited beside its row.
    editors.Accept(QStringLiteral("Third"));
    BookmarkRow(QStringLiteral("Notes"), 2);

    std::vector<QVector<Model::BookmarkData>> loaded;
    // Declared after the list that its slot fills, so it is destroyed first and the connection
    // ends before the list goes.
    const QObject receiver;
    QObject::connect(model_.get(), &MVC_Model::signalBookmarksLoaded, &receiver,
        [&loaded](const QVector<Model::BookmarkData>& bookmarks) { loaded.push_back(bookmarks); });
    editors.Accept(QStringLiteral("Holiday 2024"), QStringLiteral("Beach, day two"));
    // The argument is a position in the model's list, not a stored id: 0 is the file and 1 the
    // grid row added after it.
    model_->slotOnBookmarkEdit(0);
    ASSERT_EQ(editors.shown.size(), 3u);
    const ShownEditor& fileEditor = editors.shown[2];
    EXPECT_EQ(fileEditor.headers, QStringList({ Translated("BookmarkDialog.HeaderTitleItem") }));
    EXPECT_EQ(fileEditor.cells, QStringList({ "IMG_0001.PNG" }));
    // The file's editor has the title from the dialog's own translation context; the grid row's
    // editor, checked further down, has one from the model's.
    EXPECT_EQ(fileEditor.title, QCoreApplication::translate("EditBookmarkDialogWidget", "EditBookmarkDialogWidget.Title"));
    EXPECT_EQ(fileEditor.name, QStringLiteral("Holiday"));
    EXPECT_EQ(fileEditor.description, QStringLiteral("Beach"));
    ASSERT_EQ(loaded.size(), 1u);
    // An accepted edit sends the whole list again, with the bookmarks in their old order.
    EXPECT_EQ(Names(loaded[0]), QStringList({ "Holiday 2024", "Third" }));
    EXPECT_EQ(loaded[0][0].description, QStringLiteral("Beach, day two"));

    editors.Accept(QStringLiteral("Third note"), QStringLiteral("edited"));
    model_->slotOnBookmarkEdit(1);
    ASSERT_EQ(editors.shown.size(), 4u);
    EXPECT_EQ(editors.shown[3].title, Translated("Model.EditBookmarkDialog.TitleEdit"));
    EXPECT_FALSE(editors.shown[3].hasParent);
    EXPECT_TRUE(editors.shown[3].tool);
    EXPECT_EQ(editors.shown[3].cells, QStringList({ "third", "C" }));
    EXPECT_EQ(editors.shown[3].name, QStringLiteral("Third"));

    // Cancelled, or outside the list: nothing changes.
    editors.Cancel();
    model_->slotOnBookmarkEdit(1);
    // The list has positions 0 and 1, so neither this call nor the next opens an editor. The count
    // of five is the four accepted ones and the cancelled one, and the list was sent only for the
    // two accepted edits.
    model_->slotOnBookmarkEdit(2);
    model_->slotOnBookmarkEdit(-1);
    EXPECT_EQ(editors.shown.size(), 5u);
    EXPECT_EQ(loaded.size(), 2u);

    // The case holds the new texts.
    ASSERT_TRUE(model_->OpenCase(path_));
    // Read after opening the case again, so the texts come from the database and not from what the
    // edits left in memory.
    const QVector<Model::BookmarkData> reopened = model_->GetBookmarks();
    EXPECT_EQ(Names(reopened), QStringList({ "Holiday 2024", "Third note" }));
    ASSERT_EQ(reopened.size(), 2);
    EXPECT_EQ(reopened[0].description, QStringLiteral("Beach, day two"));
    EXPECT_EQ(reopened[1].description, QStringLiteral("edited"));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(CaseModelBookmarksTest, DeletingRemovesExactlyTheSelectedBookmarksAndLoadingGivesRowsTheirSummaryCell)
{
    OpenFilledCase();
    EditorAnswers editors;
    for (int row = 0; row < 4; ++row) {
        // Rows 0 to 3 give the names Note A to Note D, which match the rows' titles.
        editors.Accept(QStringLiteral("Note %1").arg(QChar('A' + row)));
        BookmarkRow(QStringLiteral("Notes"), row);
    }
    ASSERT_EQ(Names(model_->GetBookmarks()), QStringList({ "Note A", "Note B", "Note C", "Note D" }));

    QSignalSpy removed(model_.get(), &MVC_Model::signalDeleteBookmarkView);
    model_->slotDeleteBookmark({ 0, 2 });
    ASSERT_EQ(removed.size(), 1);
    // The positions are sent from the highest down. A view that removes them in this order never
    // shifts one still to come: taking out 0 first would move the old 2 to 1.
    EXPECT_EQ(removed[0][0].value<QVector<int>>(), QVector<int>({ 2, 0 }));
    EXPECT_EQ(Names(model_->GetBookmarks()), QStringList({ "Note B", "Note D" }));
    EXPECT_EQ(StoredNames(), QStringList({ "Note B", "Note D" }));

    // A repeated position counts once; positions outside the list are skipped.
    model_->slotDeleteBookmark({ 1, 1, 7, -1 });
    ASSERT_EQ(removed.size(), 2);
    // The list is now Note B and Note D, so position 1 is Note D; the repeated 1 must not take
    // another bookmark with it.
    EXPECT_EQ(removed[1][0].value<QVector<int>>(), QVector<int>({ 1 }));
    EXPECT_EQ(StoredNames(), QStringList({ "Note B" }));
    model_->slotDeleteBookmark({ 5 });
    // With no valid position left, no signal is sent at all.
    EXPECT_EQ(removed.size(), 2);

    // At open the row's stored first cell gives way to its summary cell.
    ASSERT_TRUE(model_->OpenCase(path_));
    ASSERT_EQ(model_->GetBookmarks().size(), 1);
    EXPECT_EQ(model_->GetBookmarks()[0].summary.value(Qt::DisplayRole).toString(), QStringLiteral("B"));
    QVector<Model::StoredBookmark> stored;
    Case().GetBookmarks(&stored);
    ASSERT_EQ(stored.size(), 1);
    // The database itself gives the text of the row's first cell, the Body "second"; the "B"
    // above, from Title, is put in its place by the model.
    EXPECT_EQ(stored[0].item.text, QStringLiteral("second"));

    // Delete all: the view is emptied while the case still holds the bookmark.
    std::vector<int> storedWhenSent;
    std::vector<int> sentSizes;
    const QObject receiver;
    QObject::connect(
        model_.get(), &MVC_Model::signalBookmarksLoaded, &receiver, [&](const QVector<Model::BookmarkData>& bookmarks) {
            // The slot runs inside the emit, as sender and receiver share a thread, so the query
            // sees the case at the moment the view is told: an empty list sent, one bookmark still
            // stored.
            sentSizes.push_back(bookmarks.size());
            storedWhenSent.push_back(StoredNames().size());
        });
    model_->slotDeleteAllBookmarks();
    EXPECT_EQ(sentSizes, std::vector<int>({ 0 }));
    EXPECT_EQ(storedWhenSent, std::vector<int>({ 1 }));
    EXPECT_TRUE(model_->GetBookmarks().isEmpty());
    EXPECT_TRUE(StoredNames().isEmpty());
    EXPECT_TRUE(messages_.isEmpty());
}

// A bookmarked row whose value the case can no longer give back is listed as its table shows it: the open goes on.
TEST_F(CaseModelBookmarksTest, ABookmarkedRowThatCannotBeReadIsListedAsUnreadableAndTheCaseOpens)
{
    OpenFilledCase();
    EditorAnswers editors;
    for (int row = 0; row < 3; ++row) {
        editors.Accept(QStringLiteral("Note %1").arg(QChar('A' + row)));
        BookmarkRow(QStringLiteral("Notes"), row);
    }
    ASSERT_EQ(model_->GetBookmarks().size(), 3);
    // Gives every value of the second bookmark's row a type that cannot be read back, and leaves
    // the rows on both sides intact to show that only the one entry is affected.
    Execute(Case(), QStringLiteral("UPDATE DATAS SET \"TYPE\" = 99 WHERE ID IN (SELECT ID_DATA FROM CELLS WHERE ID_ROW = ?)"),
        { model_->GetBookmarks()[1].rowId });

    ASSERT_TRUE(model_->OpenCase(path_));
    const QVector<Model::BookmarkData>& bookmarks = model_->GetBookmarks();
    ASSERT_EQ(Names(bookmarks), QStringList({ "Note A", "Note B", "Note C" }));
    QStringList summaries;
    for (const Model::BookmarkData& bookmark : bookmarks)
        summaries.append(bookmark.summary.value(Qt::DisplayRole).toString());
    // The unreadable row keeps its place and its name; only its summary is replaced, by the same
    // text the table shows for such a row.
    EXPECT_EQ(summaries, QStringList({ QStringLiteral("A"), CustomTableModel::UnreadableRowText(), QStringLiteral("C") }));
    EXPECT_TRUE(messages_.isEmpty());
}

// Makes one bookmark of each kind, records what the view is told when each is shown, and then
// damages the case twice: first the bookmarked row is deleted, then the grids lose their category.
// Each time the case still has to open with all four bookmarks.
TEST_F(CaseModelBookmarksTest, ShowingABookmarkSelectsItsRowOrFileAndLostRowsOrUnknownCategoriesAreLoggedNotShown)
{
    OpenFilledCase();
    EditorAnswers editors;
    editors.Accept(QStringLiteral("Third"));
    BookmarkRow(QStringLiteral("Notes"), 2);
    for (const char* name : { "IMG_0002.PNG", "CLIP.MP4", "lost.bin" }) {
        editors.Accept(QString::fromLatin1(name));
        model_->slotAddGraphicsToBookmark(FileId(QString::fromLatin1(name)));
    }
    ASSERT_EQ(model_->GetBookmarks().size(), 4);

    // What the view is told, in order.
    QStringList told;
    const QObject receiver;
    // Copied into each slot, but the copies all refer to the one list, so the order across
    // different signals is kept.
    const auto tell = [&told](const QString& what) { told.append(what); };
    QObject::connect(
        model_.get(), &MVC_Model::signalCurrentGridChanged, &receiver, [tell](int feature, int grid, int row, int column) {
            tell(QStringLiteral("grid %1 %2 %3 %4").arg(feature).arg(grid).arg(row).arg(column));
        });
    QObject::connect(model_.get(), &MVC_Model::signalCurrentGraphicsChanged, &receiver,
        [tell](int feature, int position) { tell(QStringLiteral("picture %1 %2").arg(feature).arg(position)); });
    QObject::connect(model_.get(), &MVC_Model::signalCurrentMultimediaChanged, &receiver,
        [tell](int feature, int position) { tell(QStringLiteral("multimedia %1 %2").arg(feature).arg(position)); });
    QObject::connect(model_.get(), &MVC_Model::signalCurrentRecoveredDataChanged, &receiver,
        [tell](int feature, int position) { tell(QStringLiteral("recovered %1 %2").arg(feature).arg(position)); });
    QObject::connect(model_.get(), &MVC_Model::signalRecoveredDataModelsBeginChanging, &receiver,
        [tell](int count) { tell(QStringLiteral("recovered begin %1").arg(count)); });
    std::vector<QVector<GridModel>> grids;
    QObject::connect(model_.get(), &MVC_Model::signalGridModelsChanged, &receiver,
        [&grids](const QVector<GridModel>& sent) { grids.push_back(sent); });

    // The stored-file lists are not loaded yet: nothing to show. Outside the list: nothing at all.
    for (const int position : { 1, 2, 4, -1 })
        model_->slotBookmarkCurrentIndexChanged(position);
    EXPECT_TRUE(told.isEmpty());

    // At open each file's category starts its loader quietly; showing then finds every file, and a grid bookmark
    // builds its category's grids and selects the whole row.
    ASSERT_TRUE(model_->OpenCase(path_));
    ASSERT_EQ(model_->GetBookmarks().size(), 4);
    const QVector<int>& features = model_->GetContentFeatures();
    // Taken after the case was opened again, because the position depends on the categories found
    // at open.
    const int organizer = features.indexOf(OrganizerFeature);
    // The recovered data sends its grids even when filled quietly, as locating its file at open did.
    grids.clear();
    for (int position = 0; position < 4; ++position)
        model_->slotBookmarkCurrentIndexChanged(position);
    // Checked before the first entry is used. The grids sent for the bookmark have to be the full
    // group of the category, as their position in it is part of what the view is told.
    ASSERT_FALSE(grids.empty());
    ASSERT_EQ(grids[0].size(), model_->GetGridGroups().at(organizer).size());
    int notes = 0;
    // Stops at the end of the list if the name is missing, which the assertion below then reports.
    while (notes < grids[0].size() && grids[0][notes].name != QStringLiteral("Notes"))
        ++notes;
    ASSERT_LT(notes, grids[0].size());
    // One answer per bookmark, in the order shown: row 2 of Notes; the second picture at position
    // 1; the only video at 0; and lost.bin, which is found under category 128 and not under the 8
    // of its scenario feature, after a notice that one entry is coming.
    EXPECT_EQ(told,
        QStringList({ QStringLiteral("grid %1 %2 2 0").arg(organizer).arg(notes),
            QStringLiteral("picture %1 1").arg(features.indexOf(16)), QStringLiteral("multimedia %1 0").arg(features.indexOf(32)),
            QStringLiteral("recovered begin 1"), QStringLiteral("recovered %1 0").arg(features.indexOf(128)) }));
    const CustomTableWidget& table = *grids[0][notes].table;
    EXPECT_EQ(table.currentIndex().row(), 2);
    EXPECT_TRUE(table.selectionModel()->isRowSelected(2, QModelIndex()));
    EXPECT_EQ(table.selectionModel()->selectedRows().size(), 1);

    // The bookmarked row is gone from the case.
    told.clear();
    // Read before the deletion and the next open, which loads the list anew.
    const int rowId = model_->GetBookmarks()[0].rowId;
    Execute(Case(), QStringLiteral("DELETE FROM \"ROWS\" WHERE ID = ?"), { rowId });
    ASSERT_TRUE(model_->OpenCase(path_));
    // The loss is noted in the log only: the bookmark stays in the list, and showing it tells the
    // view nothing.
    EXPECT_TRUE(LogHas("Bookmark's ID_Row is not found in CustomTableModel rowsIds"));
    ASSERT_EQ(model_->GetBookmarks().size(), 4);
    model_->slotBookmarkCurrentIndexChanged(0);
    EXPECT_TRUE(told.isEmpty());

    // Grids of node type 21 belong to no category of the case: the bookmark stays unlocated and the case opens.
    EXPECT_FALSE(LogHas("modelIndex is not found"));
    // The log was checked just before for the absence of this message, so finding it below proves
    // that this opening wrote it.
    Execute(Case(), QStringLiteral("UPDATE KRITEMS SET ICON = 21 WHERE ID IN (SELECT ID_KRITEM FROM GRIDS)"));
    ASSERT_TRUE(model_->OpenCase(path_));
    EXPECT_FALSE(model_->GetContentFeatures().contains(OrganizerFeature));
    EXPECT_TRUE(LogHas("modelIndex is not found"));
    EXPECT_EQ(Names(model_->GetBookmarks()), QStringList({ "Third", "IMG_0002.PNG", "CLIP.MP4", "lost.bin" }));
    // A bookmark that cannot be located can still be renamed, and the new name reaches the case,
    // although showing it still does nothing.
    editors.Accept(QStringLiteral("Third, renamed"));
    model_->slotOnBookmarkEdit(0);
    model_->slotBookmarkCurrentIndexChanged(0);
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(StoredNames(), QStringList({ "Third, renamed", "IMG_0002.PNG", "CLIP.MP4", "lost.bin" }));
    EXPECT_TRUE(messages_.isEmpty());
}

// The tables of a shown bookmark go later than the model, with their deferred deletion, which never comes once the
// program's event loop has ended: they must not keep the case's model, or the case would stay attached and writable.
TEST_F(CaseModelBookmarksTest, TheCaseClosesWithTheModelWhileTheTablesOfAShownBookmarkWaitToGo)
{
    OpenFilledCase();
    EditorAnswers editors;
    editors.Accept(QStringLiteral("Third"));
    BookmarkRow(QStringLiteral("Notes"), 2);
    // Opened again, the case's bookmarks are loaded with their tables, and the examiner shows one.
    ASSERT_TRUE(model_->OpenCase(path_));
    ASSERT_EQ(model_->GetBookmarks().size(), 1);
    model_->slotBookmarkCurrentIndexChanged(0);
    // Does not keep the database alive and turns null when it is destroyed, which makes it a
    // witness for the check below.
    const QPointer<Model::DatabaseModel> database(model_->GetDatabaseModel());

    // As the window goes after the quit: the model's lists are emptied and the model goes, no event handled between.
    model_->ClearModels();
    // The order matters for what is tested: lists first, then the model, with no event loop
    // running in between, so tables waiting for their deferred deletion are still there when the
    // database has to go.
    model_.reset();
    EXPECT_TRUE(database.isNull()) << "the case's model outlived the case model";
    // The flag is back to read-only only if the database was really closed, so it confirms in the
    // file what the pointer shows in memory.
    EXPECT_EQ(ReadOnlyFlag(path_), 1) << "the case was left writable";
}

TEST_F(CaseModelBookmarksTest, AFailedStoreIsReportedAndLeavesListViewAndCaseUnchanged)
{
    // The store fails as a full disk would; a case holding the trigger would not open, so it comes once the case is open.
    OpenFilledCase();
    // The exception has to exist before the trigger that raises it.
    Execute(Case(), QStringLiteral("CREATE EXCEPTION NO_ROOM 'no room left'"));
    // The insert is refused for the properties, not for BOOKMARKS itself. A store that kept the
    // part already written would leave a bookmark without properties, which the empty StoredNames
    // below rules out.
    Execute(Case(),
        QStringLiteral("CREATE TRIGGER REFUSE_BOOKMARK_PROPERTIES FOR BOOKMARK_PROPERTIES BEFORE INSERT AS "
                       "BEGIN EXCEPTION NO_ROOM; END"));
    EditorAnswers editors;
    editors.Accept(QStringLiteral("Lost"));
    BookmarkRow(QStringLiteral("Notes"), 0);
    editors.Accept(QStringLiteral("Lost picture"));
    model_->slotAddGraphicsToBookmark(FileId(QStringLiteral("IMG_0001.PNG")));

    EXPECT_EQ(editors.shown.size(), 2u);
    // Nothing may be announced or listed before the store has succeeded, or the view would show a
    // bookmark that the case does not hold.
    EXPECT_TRUE(added_.isEmpty());
    EXPECT_TRUE(model_->GetBookmarks().isEmpty());
    EXPECT_TRUE(StoredNames().isEmpty());
    // One message for the grid row and one for the picture: both ways of adding report their own
    // failure, with the same caption.
    EXPECT_EQ(messages_,
        QStringList({ Translated("Model.Error.BookmarkNotStored.Title"), Translated("Model.Error.BookmarkNotStored.Title") }));
    EXPECT_TRUE(LogHas("Bookmarks: adding a table row failed"));
}

} // namespace
