// A value's length is a number read from the case: every read that shows a value to the examiner takes a bounded part
// of a long one and marks it as cut, whether the value is ciphered or not, and shows a value within the bound whole.

#include "model/grid/ShownBounds.h"
#include "model/DatabaseModel.h"
#include "model/StoredText.h"
#include "model/bookmark/StoredBookmark.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/GridRowReads.h"
#include "model/tree/INodeWrapper.h"
#include "tests/model/GridFixture.h"
#include "tests/model/RowCells.h"

#include <gtest/gtest.h>

#include <QVector>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Model::ShownBounds::CellBytes;
using Model::ShownBounds::WholeBytes;

constexpr int Uncrypted = Model::DatabaseCryptor::NotCrypted;
constexpr int CipheredWhole = Model::DatabaseCryptor::Crypt_Final;
// Longer than every bound.
constexpr int LongBytes = WholeBytes + 1024 * 1024;

// A text's UTF-16 code units as a value holds them: the words repeated, or a letter without a place to break a line.
QByteArray TextBytes(int bytes, const QString& words)
{
    const QString text = words.repeated(bytes / 2 / words.size() + 1).left(bytes / 2);
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QByteArray Pattern(int bytes)
{
    QByteArray pattern(bytes, Qt::Uninitialized);
    for (int index = 0; index < bytes; ++index)
        pattern[index] = static_cast<char>(index * 7 + 3);
    return pattern;
}

// A value as a changed case may hold it: its type tag, its plain bytes and how they are stored.
struct StoredValue {
    const char* what;
    int type;
    QByteArray plain;
    int crypted;
};

std::vector<StoredValue> Values()
{
    const QString words = QStringLiteral("lorem ipsum dolor ");
    return {
        { "a long text ciphered whole", 1, TextBytes(LongBytes, words), CipheredWhole },
        { "a long text stored plain", 1, TextBytes(LongBytes, words), Uncrypted },
        { "a long run of one letter", 1, TextBytes(LongBytes, QStringLiteral("x")), Uncrypted },
        { "a long rich text", 2, TextBytes(LongBytes, words), CipheredWhole },
        { "long binary data", 4, Pattern(LongBytes), CipheredWhole },
        { "a long picture", 5, Pattern(LongBytes), CipheredWhole },
        { "a number with long bytes", 6, Pattern(LongBytes), Uncrypted },
        { "a text a block longer than a cell shows", 1, TextBytes(CellBytes + 32, words), CipheredWhole },
        { "a text a cell shows whole, its padding past the bound", 1, TextBytes(CellBytes + 14, words), CipheredWhole },
        { "a text the Extended View shows whole", 2, TextBytes(WholeBytes, words), CipheredWhole },
        { "an ordinary text", 1, TextBytes(40, words), CipheredWhole },
    };
}

QByteArray Stored(const StoredValue& value)
{
    return Model::DatabaseCryptor::Encrypt(value.crypted, value.plain.constData(), value.plain.size());
}

// The bytes a read takes of the value, and whether it is cut.
struct Bound {
    int bytes;
    bool cut;
};

Bound BoundOf(const StoredValue& value, int bound)
{
    // A value of as many plain bytes as the bound is read whole with its padding block: one cipher block more.
    if (Stored(value).size() <= bound + 16)
        return { value.plain.size(), false };
    return { bound + 16, true };
}

class ShownBoundsTest : public GridFixture {
protected:
    void SetUp() override
    {
        GridFixture::SetUp();
        grid_ = GridPlugin::CreateGrid(rootTable_, u"Values");
        GridPlugin::SetCaptions(grid_, { u"Value" });
        GridPlugin::EndRows(grid_);
        const QVariant column
            = Scalar(*database_, QStringLiteral("SELECT ID FROM \"COLUMNS\" WHERE ID_GRID = ?"), { GridId(grid_) });
        for (const StoredValue& value : values_) {
            const int dataId = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_RAW_DATA (?, ?, ?, ?)"),
                { -1, value.type, Stored(value), value.crypted });
            const int rowId = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_ROW (?, ?)"), { GridId(grid_), 0 });
            cellIds_.append(
                NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_CELL (?, ?, ?)"), { rowId, column, dataId }));
            rowIds_.append(static_cast<uint32_t>(rowId));
        }
    }

    const std::vector<StoredValue> values_ = Values();
    PluginManager::GridCallbacks* grid_ = nullptr;
    QVector<uint32_t> rowIds_;
    QVector<int> cellIds_;
};

// The table's cell and the bookmark's row: up to CellBytes of a value (a picture's up to WholeBytes), the text ending
// with the mark that says how much of the value it shows.
TEST_F(ShownBoundsTest, TablesAndBookmarksShowTheFirstBytesOfALongValueMarkedAsCut)
{
    for (size_t index = 0; index < values_.size(); ++index) {
        const StoredValue& value = values_[index];
        SCOPED_TRACE(value.what);
        const Model::CellValue shown = RowCells(*database_, rowIds_[static_cast<int>(index)]).at(0).value;
        const Bound bound = BoundOf(value, value.type == 5 ? WholeBytes : CellBytes);
        if (!bound.cut) {
            EXPECT_EQ(shown.plain, value.plain);
            EXPECT_EQ(shown.text, Model::DatabaseModel::CellText(value.type, value.plain));
            EXPECT_TRUE(shown.cutMark.isEmpty());
            continue;
        }
        EXPECT_EQ(shown.plain, value.plain.left(bound.bytes));
        EXPECT_EQ(shown.cutMark.trimmed(), Model::ShownBounds::CutMark(bound.bytes, Stored(value).size()));
        EXPECT_TRUE(shown.text.endsWith(shown.cutMark)) << shown.text.right(80).toStdString();
        const QString before = shown.text.chopped(shown.cutMark.size());
        EXPECT_EQ(Model::DatabaseModel::CellText(value.type, value.plain).left(before.size()), before);
        EXPECT_LE(before.size(), bound.bytes / 2);

        Model::StoredBookmark bookmark;
        bookmark.name = QStringLiteral("Kept");
        bookmark.itemId = static_cast<int>(static_cast<Model::INodeWrapper*>(grid_->Node.UserData)->GetKRItemID());
        bookmark.rowId = static_cast<int>(rowIds_[static_cast<int>(index)]);
        bookmark.cellId = cellIds_[static_cast<int>(index)];
        database_->Transactions().RunInTransaction([&] { database_->AddBookmarkItem(bookmark); }, "test");
        QVector<Model::StoredBookmark> bookmarks;
        database_->GetBookmarks(&bookmarks);
        ASSERT_FALSE(bookmarks.isEmpty());
        EXPECT_EQ(bookmarks.last().item.text, shown.text);
        database_->DeleteAllBookmarks();
    }
}

// A clicked cell (the Extended View, the data viewer) and the export's read: up to WholeBytes of a value; the export
// hands a plug-in a text cut short with the mark after it.
TEST_F(ShownBoundsTest, AClickedCellAndTheExportReadTheFirstBytesOfALongValue)
{
    for (size_t index = 0; index < values_.size(); ++index) {
        const StoredValue& value = values_[index];
        SCOPED_TRACE(value.what);
        const Bound bound = BoundOf(value, WholeBytes);
        QByteArray clicked;
        qint64 cutFrom = -1;
        EXPECT_EQ(database_->GridReads().GetCellData(cellIds_[static_cast<int>(index)], clicked, &cutFrom), value.type);
        EXPECT_EQ(clicked, value.plain.left(bound.bytes));
        EXPECT_EQ(cutFrom, bound.cut ? Stored(value).size() : 0);
    }
    // The export's reads run in a bulk read of their own, which the statements of other reads end.
    Model::GridRowReads exportReads(*database_);
    for (size_t index = 0; index < values_.size(); ++index) {
        const StoredValue& value = values_[index];
        SCOPED_TRACE(value.what);
        const Bound bound = BoundOf(value, WholeBytes);
        const std::vector<Model::GridRowReads::Cell> exported = exportReads.Read(rowIds_, static_cast<int>(index), 1);
        ASSERT_EQ(exported.size(), 1u);
        const QByteArray first = value.plain.left(bound.bytes);
        const bool text = value.type >= 1 && value.type <= 3;
        EXPECT_EQ(
            exported[0].bytes, bound.cut && text ? Model::ShownBounds::MarkedTextBytes(first, Stored(value).size()) : first);
    }
}

// A column's caption, an item's property (the Properties dock) and a bookmark's description show a text as a table's
// cell does: up to CellBytes of a long one, marked as cut. A plug-in still reads an item's properties whole.
TEST_F(ShownBoundsTest, CaptionsPropertiesAndBookmarkDescriptionsShowTheFirstBytesOfALongText)
{
    const int gridId = GridId(grid_);
    for (const StoredValue& value : values_) {
        if (value.type != 1)
            continue;
        SCOPED_TRACE(value.what);
        const QString whole = Model::StoredText::Decode(value.plain);
        const Bound bound = BoundOf(value, CellBytes);
        const auto expectShown = [&](const QString& shown, const char* where) {
            SCOPED_TRACE(where);
            if (!bound.cut) {
                EXPECT_EQ(shown, whole);
                return;
            }
            const QString mark = QLatin1Char(' ') + Model::ShownBounds::CutMark(bound.bytes, Stored(value).size());
            ASSERT_TRUE(shown.endsWith(mark)) << shown.right(80).toStdString();
            const QString before = shown.chopped(mark.size());
            EXPECT_TRUE(whole.startsWith(before));
            EXPECT_LE(before.size(), bound.bytes / 2);
            EXPECT_GE(before.size(), bound.bytes / 2 - 2);
        };
        const auto newCell = [&] {
            return database_->AddPropertyCellData(value.type, value.crypted, value.plain.constData(), value.plain.size());
        };

        Execute(
            *database_, QStringLiteral("UPDATE \"COLUMNS\" SET ID_PROPERTY_CELL = ? WHERE ID_GRID = ?"), { newCell(), gridId });
        QStringList captions;
        database_->GridReads().GetCaptionsForGrid(gridId, captions);
        ASSERT_EQ(captions.size(), 1);
        expectShown(captions[0], "caption");

        const int itemId = database_->AddKRItem(QStringLiteral("Item"), 0, 2, 0, QVariant(QVariant::Int));
        NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_PROPERTY (?, ?, ?)"), { itemId, newCell(), newCell() });
        const QList<QHash<QString, QString>> properties = database_->GetProperties(itemId);
        ASSERT_EQ(properties.size(), 1);
        expectShown(properties[0].begin().key(), "property name");
        expectShown(properties[0].begin().value(), "property value");
        const QList<QHash<QString, QString>> read = database_->GetProperties(itemId, Model::DatabaseModel::PropertyTexts::Whole);
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].begin().value(), whole);

        Model::StoredBookmark bookmark;
        bookmark.name = QStringLiteral("Kept");
        bookmark.itemId = itemId;
        database_->Transactions().RunInTransaction(
            [&] {
                bookmark.bookmarkId = database_->AddBookmarkItem(bookmark);
                database_->AddBookmarksProperties(bookmark, QString());
            },
            "test");
        Execute(*database_,
            QStringLiteral("UPDATE \"BOOKMARK_PROPERTIES\" SET ID_CELL_DETAILED_DESCRIPTION = ? WHERE ID_BOOKMARK = ?"),
            { newCell(), bookmark.bookmarkId });
        QVector<Model::StoredBookmark> bookmarks;
        database_->GetBookmarks(&bookmarks);
        ASSERT_EQ(bookmarks.size(), 1);
        expectShown(bookmarks[0].description, "bookmark description");
        database_->DeleteAllBookmarks();
    }
}

// The mark follows a text cut short, after the last character the cut left whole; a zero unit before the cut ends the
// text there, which then needs none.
TEST(ShownBounds, ATextCutShortEndsWithTheMarkAfterItsLastWholeCharacter)
{
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    const auto bytesOf
        = [](const QString& text) { return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2); };
    struct Case {
        const char* what;
        QString text;
        QString kept;
    };
    const Case cases[] = {
        { "letters", QStringLiteral("abcdef"), QStringLiteral("abcde") },
        { "a surrogate pair split", QStringLiteral("abc") + smiley.left(1), QStringLiteral("abc") },
        { "a letter whose mark may follow", QStringLiteral("abce\u0301"), QStringLiteral("abc") },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(Model::ShownBounds::CutText(test.text), test.kept);
        EXPECT_EQ(Model::ShownBounds::MarkedTextBytes(bytesOf(test.text), 1000),
            bytesOf(test.kept + QLatin1Char('\n') + Model::ShownBounds::CutMark(test.text.size() * 2, 1000)));
    }
    const QByteArray ended = bytesOf(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));
    EXPECT_EQ(Model::ShownBounds::MarkedTextBytes(ended, 1000), ended);
}

} // namespace
