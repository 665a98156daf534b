/*
 * Checks how bookmarks on grid rows and tree items are stored, read back, updated and deleted.
 * SetUp builds a small tree with one grid and keeps its IDs in fields, which the tests pass to
 * Add. Add stores a bookmark and, unless told otherwise, its property cells; the tests then
 * compare what GetBookmarks returns with those cells, read through SQL of their own. The last test
 * seals the case before bookmarking and validates it once the bookmarks are gone.
 */
#include "model/StoredText.h"
#include "model/bookmark/StoredBookmark.h"
#include "model/crypt/DatabaseCryptor.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/NodeCallbacks.h"
#include "tests/model/RowCells.h"
#include "tests/model/TreeFixture.h"

#include <QDateTime>
#include <QSqlQuery>

#include <atomic>
#include <map>
#include <string>

namespace {

// A phone with a contacts grid: one row with two text cells and one row without cells.
class BookmarkTest : public TreeFixture {
protected:
    // The order follows the IDs: each step needs the one returned before it, from tree item to
    // grid, then columns and rows, and last the cells that tie a row, a column and a stored value
    // together.
    void SetUp() override
    {
        TreeFixture::SetUp();
        // The null integer is bound as SQL NULL, so this item has no parent; the grid item below
        // is given this one's ID instead.
        rootId_ = database_->AddKRItem(QStringLiteral("Phone"), 0, 2, 0, QVariant(QVariant::Int));
        gridItemId_ = database_->AddKRItem(QStringLiteral("Contacts"), 1, 5, 9, rootId_);
        const int gridId = database_->AddGridItem(gridItemId_);
        // The captions hold only a pointer into this string, so it must outlive the
        // AddColumnsItems call.
        const std::u16string caption = u"Name";
        PluginManager::CaptionData captions[] = { { 1, caption.c_str(), 10 }, { 1, caption.c_str(), 10 } };
        database_->AddColumnsItems(gridId, captions, 2);
        // Both columns have the same caption, so their sequence number is what tells them apart.
        // The loop below takes one column per text: Alice goes to the first, Smith to the second.
        QSqlQuery columns = Execute(*database_, QStringLiteral("SELECT ID FROM COLUMNS ORDER BY SEQUENCE_NUMBER"));
        rowId_ = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_ROW (?, 0)"), { gridId });
        emptyRowId_ = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_ROW (?, 0)"), { gridId });
        for (const char16_t* text : { u"Alice", u"Smith" }) {
            columns.next();
            const QByteArray stored = Model::StoredText::Encode(QString::fromUtf16(text));
            const int dataId
                = database_->AddDatasItem(nullptr, 1, Model::DatabaseCryptor::Crypt_Final, stored.constData(), stored.size());
            const int cellId = NewId(
                *database_, QStringLiteral("EXECUTE PROCEDURE INSERT_CELL (?, ?, ?)"), { rowId_, columns.value(0), dataId });
            // Only the first pass finds the initial -1, so the field keeps the ID of Alice's cell
            // and not Smith's.
            if (firstCellId_ < 0)
                firstCellId_ = cellId;
        }
    }

    // A rowId of -1 puts the bookmark on the tree item itself. Without properties only the
    // bookmark's own record is written, so the description given here is not stored at all.
    int Add(int rowId, int itemId, const QString& name, const QString& description, bool withProperties = true)
    {
        Model::StoredBookmark bookmark;
        bookmark.rowId = rowId;
        bookmark.itemId = itemId;
        bookmark.name = name;
        bookmark.description = description;
        // The ID must be in the struct before AddBookmarksProperties gets it, as that call has
        // nothing else to tell it which bookmark the cells belong to.
        bookmark.bookmarkId = database_->AddBookmarkItem(bookmark);
        if (withProperties) {
            EXPECT_GT(database_->AddBookmarksProperties(bookmark, QStringLiteral("Alice Smith")), 0);
        }
        return bookmark.bookmarkId;
    }

    QVector<Model::StoredBookmark> Read()
    {
        QVector<Model::StoredBookmark> bookmarks;
        database_->GetBookmarks(&bookmarks);
        return bookmarks;
    }

    // Caption -> value of the bookmark's seven cells, deciphered.
    std::map<QString, QString> Cells(int bookmarkId)
    {
        // Each pair names the column that points to a caption's cell and the one that points to
        // its value's cell. Captions become the map's keys, so two equal captions would leave
        // fewer than seven entries.
        static const char* const pairs[][2] = { { "ID_CELL_S_DESCRIPTION_NAME", "ID_CELL_SHORT_DESCRIPTION" },
            { "ID_CELL_D_DESCRIPTION_NAME", "ID_CELL_DETAILED_DESCRIPTION" }, { "ID_CELL_FILENAME_NAME", "ID_CELL_FILENAME" },
            { "ID_CELL_PATH_NAME", "ID_CELL_PATH" }, { "ID_CELL_TEXT_NAME", "ID_CELL_TEXT" },
            { "ID_CELL_ADDED_TIMESTAMP_NAME", "ID_CELL_ADDED_TIMESTAMP" },
            { "ID_CELL_EDITED_TIMESTAMP_NAME", "ID_CELL_EDITED_TIMESTAMP" } };
        std::map<QString, QString> cells;
        for (const auto& pair : pairs)
            cells[CellText(bookmarkId, pair[0])] = CellText(bookmarkId, pair[1]);
        return cells;
    }

    QString CellText(int bookmarkId, const char* column)
    {
        // SQL cannot bind a column name as a parameter, so it is put into the text; the names come
        // from the fixed table in Cells. The join goes from the bookmark's property record to the
        // cell and on to the ID of its stored value.
        const int dataId = Scalar(*database_,
            QStringLiteral(
                "SELECT C.ID_DATA FROM BOOKMARK_PROPERTIES B JOIN PROPERTY_CELLS C ON C.ID = B.%1 WHERE B.ID_BOOKMARK = ?")
                .arg(QLatin1String(column)),
            { bookmarkId })
                               .toInt();
        return Model::StoredText::Decode(StoredPlainBytes(dataId));
    }

    // Counts the whole table, the fixture's own values included, so tests compare it with a count
    // taken beforehand.
    int DataRows() { return Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM DATAS")).toInt(); }

    int rootId_ = -1;
    int gridItemId_ = -1;
    int rowId_ = -1;
    int emptyRowId_ = -1;
    int firstCellId_ = -1;
};

TEST_F(BookmarkTest, BookmarkOnAGridRowReadsBackWithItsCellAndDescription)
{
    const int id = Add(rowId_, gridItemId_, QStringLiteral("Friend"), QStringLiteral("Met in 2019"));
    QSqlQuery stored = Execute(*database_,
        QStringLiteral("SELECT SELECTION_BEGIN, SELECTION_END, DESCRIPTION, NAME FROM \"BOOKMARKS\" WHERE ID = ?"), { id });
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toInt(), -1);
    EXPECT_EQ(stored.value(1).toInt(), -1);
    // Add leaves this column empty even though it was given a description. Qt treats a null and an
    // empty string as equal here, so either would pass.
    EXPECT_EQ(stored.value(2).toString(), QString());
    EXPECT_EQ(stored.value(3).toString(), QStringLiteral("Friend"));

    const auto bookmarks = Read();
    ASSERT_EQ(bookmarks.size(), 1);
    EXPECT_EQ(bookmarks[0].bookmarkId, id);
    EXPECT_EQ(bookmarks[0].name, QStringLiteral("Friend"));
    EXPECT_EQ(bookmarks[0].description, QStringLiteral("Met in 2019")); // from its cell, not the column
    EXPECT_EQ(bookmarks[0].rowId, rowId_);
    EXPECT_EQ(bookmarks[0].itemId, gridItemId_);
    EXPECT_EQ(bookmarks[0].cellId, firstCellId_);
    // The row's first cell as the table views show it.
    const QStringList row = RowTexts(*database_, static_cast<uint32_t>(rowId_));
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(bookmarks[0].item.text, row[0]);
    EXPECT_TRUE(bookmarks[0].item.text.startsWith(QStringLiteral("Alice")));
    EXPECT_EQ(bookmarks[0].item.type, 1);

    const auto cells = Cells(id);
    EXPECT_EQ(cells.at(QStringLiteral("Short Description")), QStringLiteral("Friend"));
    EXPECT_EQ(cells.at(QStringLiteral("Detailed Description")), QStringLiteral("Met in 2019"));
    EXPECT_EQ(cells.at(QStringLiteral("File Name")), QStringLiteral("Contacts"));
    EXPECT_EQ(cells.at(QStringLiteral("Path")), database_->GetTreePath(gridItemId_));
    // This is the text Add hands to AddBookmarksProperties, not something gathered from the row's
    // cells.
    EXPECT_EQ(cells.at(QStringLiteral("Attached Data")), QStringLiteral("Alice Smith"));
    const QString added = cells.at(QStringLiteral("Added timestamp"));
    EXPECT_TRUE(QDateTime::fromString(added, QStringLiteral("dd.MM.yyyy hh:mm:ss")).isValid()) << added.toStdString();
    // A new bookmark has equal times; only an update may move the edited one.
    EXPECT_EQ(cells.at(QStringLiteral("Edited timestamp")), added);
}

// Covers the bookmarks that lack something: a row, cells in the row, or property cells of their
// own.
TEST_F(BookmarkTest, BookmarksOnATreeItemOnARowWithoutCellsAndWithoutProperties)
{
    const int onItem = Add(-1, gridItemId_, QStringLiteral("Whole list"), QString());
    const int onEmptyRow = Add(emptyRowId_, gridItemId_, QStringLiteral("Empty row"), QStringLiteral("x"));
    const int bare = Add(rowId_, gridItemId_, QStringLiteral("Bare"), QStringLiteral("never stored"), false);
    QVector<Model::StoredBookmark> bookmarks(1); // what the caller had stays
    database_->GetBookmarks(&bookmarks);
    // The one default entry passed in plus the three just added make four.
    ASSERT_EQ(bookmarks.size(), 4);
    // Looking bookmarks up by ID keeps the test independent of the order in which they are read.
    std::map<int, Model::StoredBookmark> byId;
    for (const auto& bookmark : bookmarks)
        byId.emplace(bookmark.bookmarkId, bookmark);

    EXPECT_EQ(byId.at(onItem).item.text, QStringLiteral("Contacts"));
    EXPECT_EQ(byId.at(onItem).item.type, 0);
    EXPECT_TRUE(byId.at(onItem).item.plain.isEmpty());
    EXPECT_EQ(byId.at(onItem).cellId, -1);
    EXPECT_TRUE(byId.at(onEmptyRow).item.text.isEmpty());
    EXPECT_EQ(byId.at(onEmptyRow).cellId, -1);
    // The description is read from a property cell, which this bookmark lacks. Its cellId is still
    // found, because that comes from the bookmarked row.
    EXPECT_EQ(byId.at(bare).description, QString());
    EXPECT_EQ(byId.at(bare).cellId, firstCellId_);
}

TEST_F(BookmarkTest, UpdateChangesTheTextsAndTheEditedTimeOnly)
{
    const int id = Add(rowId_, gridItemId_, QStringLiteral("Friend"), QStringLiteral("old"));
    const auto before = Cells(id);
    // Only the ID and the two texts are set; the row and item keep their defaults. The unchanged
    // path below shows that the update does not rebuild it from them.
    Model::StoredBookmark bookmark;
    bookmark.bookmarkId = id;
    bookmark.name = QStringLiteral("Colleague");
    bookmark.description = QStringLiteral("new");
    database_->UpdateBookmarkItem(bookmark);

    // Unlike adding, updating fills the column as well as the cell.
    EXPECT_EQ(Scalar(*database_, QStringLiteral("SELECT DESCRIPTION FROM \"BOOKMARKS\" WHERE ID = ?"), { id }).toString(),
        QStringLiteral("new"));
    const auto after = Cells(id);
    EXPECT_EQ(after.at(QStringLiteral("Short Description")), QStringLiteral("Colleague"));
    EXPECT_EQ(after.at(QStringLiteral("Detailed Description")), QStringLiteral("new"));
    EXPECT_EQ(after.at(QStringLiteral("Added timestamp")), before.at(QStringLiteral("Added timestamp")));
    EXPECT_EQ(after.at(QStringLiteral("Path")), before.at(QStringLiteral("Path")));
    const QString format = QStringLiteral("dd.MM.yyyy hh:mm:ss");
    // The times are parsed because day-first text does not sort by date: "01.02.2024" comes before
    // "31.01.2024" as text. They count whole seconds, so an update within the same second gives an
    // equal time, and a strict comparison would fail.
    EXPECT_GE(QDateTime::fromString(after.at(QStringLiteral("Edited timestamp")), format),
        QDateTime::fromString(before.at(QStringLiteral("Added timestamp")), format));
    EXPECT_EQ(Read()[0].description, QStringLiteral("new"));
}

TEST_F(BookmarkTest, DeletingRemovesTheBookmarksWithAllTheirCells)
{
    const int rowsBefore = DataRows();
    EXPECT_TRUE(Read().isEmpty());
    const int first = Add(rowId_, gridItemId_, QStringLiteral("one"), QString());
    Add(-1, rootId_, QStringLiteral("two"), QString());
    Add(emptyRowId_, gridItemId_, QStringLiteral("three"), QString(), false);
    // Seven captions and seven values make 14 rows for each bookmark with properties, even when
    // its description is empty. Two such bookmarks give 28; the third was added without properties
    // and gives none.
    EXPECT_EQ(DataRows(), rowsBefore + 28);

    database_->DeleteBookmark(first);
    // 28 less the first bookmark's 14. The third bookmark has no cells but still counts among the
    // two left.
    EXPECT_EQ(DataRows(), rowsBefore + 14);
    EXPECT_EQ(Read().size(), 2);

    database_->DeleteAllBookmarks();
    EXPECT_TRUE(Read().isEmpty());
    EXPECT_EQ(DataRows(), rowsBefore);
    // The two cells left match the two that SetUp put into the contacts row, so deleting bookmarks
    // must not reach into the grid.
    EXPECT_EQ(Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM PROPERTY_CELLS")).toInt(), 2);
}

// Bookmarks may be added to a sealed case and removed again without upsetting its validation.
TEST_F(BookmarkTest, SealedCaseValidatesGoodAfterItsBookmarksAreAllDeleted)
{
    // The hashes come from the loader library beside the test, as the program seals a case.
    Loader::Instance()->DeinitializeLoader();
    Loader::Instance()->SetLibraryFolder(QString::fromStdString(Utilities::Common::GetModuleFolder()));
    Loader::Instance()->SetService(21, u"");
    Model::DatabaseModel::GridHashList hashes;
    // The grid hashes are calculated and stored before sealing, and the bookmarks come only after
    // it.
    database_->CalculateHashForGrids(&hashes);
    database_->UpdateGridHashes(hashes);
    EXPECT_EQ(database_->Seal(), QString());
    Add(rowId_, gridItemId_, QStringLiteral("one"), QStringLiteral("first"));
    Add(-1, rootId_, QStringLiteral("two"), QStringLiteral("second"));
    database_->DeleteAllBookmarks();

    // One flag goes through all three validations and is looked at after the last. Nothing here
    // sets cancel, so no validation is asked to stop early.
    std::atomic_bool ok(true);
    std::atomic_bool cancel(false);
    database_->ValidateGlobalHash(&ok, &cancel);
    database_->ValidateBinaries(&ok, &cancel);
    database_->ValidateTables(&ok, &cancel);
    EXPECT_TRUE(ok);
    // The checks above are EXPECTs, which let the test go on after a failure, so a failed check
    // does not skip this call.
    Loader::Instance()->DeinitializeLoader();
}

} // namespace
