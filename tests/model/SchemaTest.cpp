/*
 * Runs the stored procedures and views of a case database directly in SQL and checks what they
 * leave in the tables. SetUp builds a tree of four nodes in a new case, and the helpers add nodes,
 * data and property cells through the INSERT procedures, passing on the new identifiers for later
 * calls. Tests change the case with NewId or Execute and read single values back with Count or
 * Scalar. Binary chunks and property values share the table DATAS, so counts of its rows include
 * both.
 */
#include "tests/model/CaseFixture.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QStringList>

#include <memory>

namespace {

// A null QVariant is bound as SQL NULL, which makes the new node a root.
const QVariant NoParent(QVariant::Int);
// These numbers are stored with each node. The procedures that count or remove nodes take the
// binary and grid numbers as arguments, in that order.
const int MeaningRoot = 2;
const int MeaningFolder = 3;
const int MeaningBinary = 4;
const int MeaningGrid = 5;

// A case with a root, a folder below it, a grid node and a binary node in the folder.
class SchemaTest : public CaseFixture {
protected:
    // Parents are added before their children, because each child needs its parent's identifier.
    // The root is the first node of a new case, and one test relies on its identifier being 1.
    void SetUp() override
    {
        CaseFixture::SetUp();
        database_ = OpenEmptyCase(CasePath());
        root_ = AddItem(NoParent, "root", MeaningRoot);
        folderItem_ = AddItem(root_, "folder", MeaningFolder);
        gridItem_ = AddItem(folderItem_, "grid", MeaningGrid);
        binaryItem_ = AddItem(folderItem_, "binary", MeaningBinary);
    }

    void TearDown() override
    {
        // The case is closed before the base fixture takes down what it set up.
        database_.reset();
        CaseFixture::TearDown();
    }

    int AddItem(const QVariant& parent, const char* name, int meaning)
    {
        return NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_KRITEM (?, ?, ?, ?, ?, ?)"),
            { parent, QString::fromLatin1(name), 0, meaning, 0, 0 });
    }

    // A binaryId of -1 stores data that belongs to no binary, as property cells need it.
    int AddData(int binaryId, const QByteArray& bytes)
    {
        return NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_RAW_DATA (?, ?, ?, ?)"), { binaryId, 1, bytes, 0 });
    }

    // Two rows are made, the bytes in DATAS and a cell that refers to them. The result is the
    // identifier of the cell, not of the data.
    int AddPropertyCell(const QByteArray& bytes)
    {
        return NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_PROPERTY_CELL (?)"), { AddData(-1, bytes) });
    }

    // toInt turns NULL into 0, so a test that must tell NULL from zero uses Scalar instead.
    int Count(const QString& statement, const QVariantList& values = {}) { return Scalar(*database_, statement, values).toInt(); }

    // ITEMS sums up the whole subtree: three grid rows and one binary below a folder make 4 in the
    // folder and 4 in the root above it.
    int Items(int item) { return Count(QStringLiteral("SELECT ITEMS FROM KRITEMS WHERE ID = ?"), { item }); }
    int PrivateItems(int item) { return Count(QStringLiteral("SELECT PRIVATE_ITEMS FROM KRITEMS WHERE ID = ?"), { item }); }

    std::unique_ptr<Model::DatabaseModel> database_;
    int root_ = 0;
    int folderItem_ = 0;
    int gridItem_ = 0;
    int binaryItem_ = 0;
};

} // namespace

TEST_F(SchemaTest, NewCaseHoldsEmptyTablesBesideTheVersionRow)
{
    // The quotes inside some names are part of the SQL, since each name is put into the statement
    // as it stands.
    const QStringList tables = { "KRITEMS", "GRIDS", "COLUMNS", "\"ROWS\"", "CELLS", "DATAS", "PROPERTY_CELLS", "PROPERTIES",
        "BINARIES", "INTERNALINFO", "ACQUISITION_RESULTS", "ACQUIRED_FEATURES", "BOOKMARKS", "BOOKMARK_PROPERTIES", "CASEINFO",
        "\"HASH\"", "\"VERSION\"", "SORTER_CATEGORIES", "SORTER_ITEMS", "SORTER_DATA", "ATTACHMENTS", "ATTACHMENT_PROPERTIES",
        "ATTACHMENT_DATA" };
    // A second case is needed, because SetUp has already put four nodes into database_.
    auto fresh = CreateOpenCase(CasePath(QStringLiteral("fresh.kr")));
    for (const auto& table : tables) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(Scalar(*fresh, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(),
            table == QStringLiteral("\"VERSION\"") ? 1 : 0);
    }
    // Counts the tables that are neither the engine's own nor views. A table added to the schema
    // but not to the list above makes this fail.
    EXPECT_EQ(Scalar(*fresh,
                  QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                                 "AND RDB$VIEW_BLR IS NULL"))
                  .toInt(),
        tables.size());
    EXPECT_EQ(Scalar(*fresh, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$SYSTEM_FLAG = 0")).toInt(), 21);
}

TEST_F(SchemaTest, IdentifiersAndSequenceNumbersStartWhereTheFormatSays)
{
    EXPECT_EQ(root_, 1);
    const int grid = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_GRID (?)"), { gridItem_ });
    const QString insertColumn = QStringLiteral("EXECUTE PROCEDURE INSERT_COLUMN (?, ?, ?)");
    // The cell is made first, because the column stores its identifier.
    const int column1 = NewId(*database_, insertColumn, { grid, AddPropertyCell("A"), 1 });
    const int column2 = NewId(*database_, insertColumn, { grid, AddPropertyCell("B"), 6 });
    const QString insertRow = QStringLiteral("EXECUTE PROCEDURE INSERT_ROW (?, ?)");
    const int row1 = NewId(*database_, insertRow, { grid, 0 });
    const int row2 = NewId(*database_, insertRow, { grid, 0 });
    const QString insertProperty = QStringLiteral("EXECUTE PROCEDURE INSERT_PROPERTY (?, ?, ?)");
    const int property1 = NewId(*database_, insertProperty, { gridItem_, AddPropertyCell("n"), AddPropertyCell("v") });
    const int property2 = NewId(*database_, insertProperty, { gridItem_, AddPropertyCell("n"), AddPropertyCell("w") });
    const int binary = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_BINARY (?)"), { binaryItem_ });
    const int chunk1 = AddData(binary, "first");
    const int chunk2 = AddData(binary, "second");
    const int value = AddData(-1, "cell");

    const QString sequence = QStringLiteral("SELECT SEQUENCE_NUMBER FROM %1 WHERE ID = ?");
    // Columns, rows and properties are numbered from 1 within their parent, while the chunks of a
    // binary are numbered from 0.
    EXPECT_EQ(Count(sequence.arg("COLUMNS"), { column1 }), 1);
    EXPECT_EQ(Count(sequence.arg("COLUMNS"), { column2 }), 2);
    EXPECT_EQ(Count(sequence.arg("\"ROWS\""), { row1 }), 1);
    EXPECT_EQ(Count(sequence.arg("\"ROWS\""), { row2 }), 2);
    EXPECT_EQ(Count(sequence.arg("PROPERTIES"), { property1 }), 1);
    EXPECT_EQ(Count(sequence.arg("PROPERTIES"), { property2 }), 2);
    EXPECT_EQ(Count(sequence.arg("DATAS"), { chunk1 }), 0);
    EXPECT_EQ(Count(sequence.arg("DATAS"), { chunk2 }), 1);
    // Data without a binary gets 0 each time: six property cells were stored with -1 before this
    // one, and they did not move the number on.
    EXPECT_EQ(Count(sequence.arg("DATAS"), { value }), 0);

    // The chunks must come back in the order they were stored, as the content of a binary is split
    // over them.
    QSqlQuery chunks = Execute(*database_, QStringLiteral("SELECT ID FROM GET_DATAS_IDS(?)"), { binary });
    QList<int> ids;
    while (chunks.next())
        ids.append(chunks.value(0).toInt());
    EXPECT_EQ(ids, (QList<int> { chunk1, chunk2 }));
}

TEST_F(SchemaTest, CountersFollowAddedAndRemovedNodes)
{
    const int grid = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_GRID (?)"), { gridItem_ });
    for (int i = 0; i < 3; ++i)
        NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_ROW (?, ?)"), { grid, 0 });
    NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_BINARY (?)"), { binaryItem_ });

    EXPECT_EQ(Items(gridItem_), 3);
    EXPECT_EQ(Items(binaryItem_), 1);
    // The folder holds 3 rows of the grid and 1 binary, and the root has the same sum because
    // ITEMS is carried up the tree.
    EXPECT_EQ(Items(folderItem_), 4);
    EXPECT_EQ(Items(root_), 4);
    // PRIVATE_ITEMS is not carried up: the folder directly above the two nodes counts 4, the root
    // stays at 0.
    EXPECT_EQ(PrivateItems(folderItem_), 4);
    EXPECT_EQ(PrivateItems(root_), 0);
    const QString significant = QStringLiteral("SELECT RESULT_COUNT FROM GET_SIGNIFICANT_SUBITEMS(?, ?, ?)");
    // Counts nodes, not their contents: one grid and one binary below the root make 2, however
    // many rows the grid has.
    EXPECT_EQ(Count(significant, { root_, MeaningBinary, MeaningGrid }), 2);

    // The procedure answers with the identifier of the node it removed.
    EXPECT_EQ(NewId(*database_, QStringLiteral("EXECUTE PROCEDURE REMOVE_TREE_ITEM (?, ?, ?)"),
                  { gridItem_, MeaningBinary, MeaningGrid }),
        gridItem_);
    // The three rows leave every ancestor's count, so 4 - 3 = 1 remains for the binary.
    EXPECT_EQ(Items(folderItem_), 1);
    EXPECT_EQ(Items(root_), 1);
    // This counter goes down by 1 when the grid node is removed, from 4 to 3, while ITEMS goes
    // down by 3.
    EXPECT_EQ(PrivateItems(folderItem_), 3);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"ROWS\"")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM GRIDS")), 0);
    EXPECT_EQ(Count(significant, { root_, MeaningBinary, MeaningGrid }), 1);

    // Removing the folder takes its whole subtree with it.
    NewId(
        *database_, QStringLiteral("EXECUTE PROCEDURE REMOVE_TREE_ITEM (?, ?, ?)"), { folderItem_, MeaningBinary, MeaningGrid });
    // Only the root is left, and its count is back at 0.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KRITEMS")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BINARIES")), 0);
    EXPECT_EQ(Items(root_), 0);
}

TEST_F(SchemaTest, TreePathEndsWithAnEmptyRow)
{
    struct Case {
        int item;
        QStringList titles;
    };
    // The path runs from the node up to the root and closes with a row of NULLs, read here as an
    // empty title. An unknown identifier gives the closing row alone, so a caller can't take a
    // returned row as proof that the node exists.
    const Case cases[] = {
        { root_, { "root", "" } },
        { gridItem_, { "grid", "folder", "root", "" } },
        { 9999, { "" } },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.item);
        QSqlQuery path = Execute(*database_, QStringLiteral("SELECT NEWID, TITLE FROM GET_TREE_PATH(?)"), { entry.item });
        QStringList titles;
        // This would stay null even if no row came at all; the comparison of the titles is what
        // proves that the closing row was there.
        QVariant lastId;
        while (path.next()) {
            titles.append(path.value(1).toString());
            lastId = path.value(0);
        }
        EXPECT_EQ(titles, entry.titles);
        EXPECT_TRUE(lastId.isNull());
    }
}

TEST_F(SchemaTest, CleanBinaryEmptiesOnlyABinaryWithHash)
{
    const int binary = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_BINARY (?)"), { binaryItem_ });
    AddData(binary, "one");
    AddData(binary, "two");
    const QString chunks = QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE ID_BINARY = ?");

    // The binary has no hash yet, so the call must leave both chunks in place.
    Execute(*database_, QStringLiteral("EXECUTE PROCEDURE CLEAN_BINARY(?)"), { binary });
    EXPECT_EQ(Count(chunks, { binary }), 2);

    Execute(*database_, QStringLiteral("UPDATE BINARIES SET \"HASH\" = 'abc' WHERE ID = ?"), { binary });
    Execute(*database_, QStringLiteral("EXECUTE PROCEDURE CLEAN_BINARY(?)"), { binary });
    EXPECT_EQ(Count(chunks, { binary }), 0);
    // The hash goes together with the chunks, so a second call would again find a binary without
    // one.
    EXPECT_TRUE(Scalar(*database_, QStringLiteral("SELECT \"HASH\" FROM BINARIES WHERE ID = ?"), { binary }).isNull());
    // New data can be added after the cleaning, and its numbering starts again at 0. The check for
    // a positive identifier matters, since MIN over no rows is NULL and Count would also read that
    // as 0.
    EXPECT_GT(AddData(binary, "again"), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT MIN(SEQUENCE_NUMBER) FROM DATAS WHERE ID_BINARY = ?"), { binary }), 0);
}

TEST_F(SchemaTest, GlobalHashKeepsOnlyTheLastValue)
{
    // Before a hash is set the procedure gives NULL, which Count could not show.
    EXPECT_TRUE(Scalar(*database_, QStringLiteral("EXECUTE PROCEDURE GET_DATABASE_HASH")).isNull());
    EXPECT_EQ(Count(QStringLiteral("EXECUTE PROCEDURE SET_DATABASE_HASH(?)"), { QStringLiteral("first") }), 1);
    EXPECT_EQ(Count(QStringLiteral("EXECUTE PROCEDURE SET_DATABASE_HASH(?)"), { QStringLiteral("second") }), 1);
    // The second call replaced the first value instead of adding a row.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"HASH\"")), 1);
    EXPECT_EQ(Scalar(*database_, QStringLiteral("EXECUTE PROCEDURE GET_DATABASE_HASH")).toString(), QStringLiteral("second"));
}

TEST_F(SchemaTest, RemovingPropertiesKeepsTheirNameCells)
{
    // One name cell is shared by two properties, so the item uses three cells: the name and two
    // values.
    const int name = AddPropertyCell("Name");
    const QString insertProperty = QStringLiteral("EXECUTE PROCEDURE INSERT_PROPERTY (?, ?, ?)");
    NewId(*database_, insertProperty, { gridItem_, name, AddPropertyCell("one") });
    NewId(*database_, insertProperty, { gridItem_, name, AddPropertyCell("two") });
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PROPERTIES_NAME_VALUE_VIEW WHERE ID_KRITEM = ?"), { gridItem_ }), 2);

    Execute(*database_, QStringLiteral("EXECUTE PROCEDURE REMOVE_PROPERTIES (?)"), { gridItem_ });
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PROPERTIES")), 0);
    // Both value cells and their data are gone, and the one cell and one data row left belong to
    // the name. Other properties may share a name cell, so removing one item's properties must not
    // take it away.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PROPERTY_CELLS")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DATAS")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PROPERTY_CELLS WHERE ID = ?"), { name }), 1);
}

TEST_F(SchemaTest, PropertyViewsPairNamesWithValuesInOrder)
{
    const QString insertProperty = QStringLiteral("EXECUTE PROCEDURE INSERT_PROPERTY (?, ?, ?)");
    // The identifier is kept so that the value can be changed below through its cell.
    const int value1 = AddPropertyCell("v1");
    NewId(*database_, insertProperty, { gridItem_, AddPropertyCell("n1"), value1 });
    NewId(*database_, insertProperty, { gridItem_, AddPropertyCell("n2"), AddPropertyCell("v2") });
    // Changes the stored bytes behind the cell; the property itself is untouched, and the view
    // must show the new value.
    Execute(*database_, QStringLiteral("EXECUTE PROCEDURE UPDATE_PROPERTY_CELLS_DATA(?, ?)"), { value1, QByteArray("v1!") });

    QSqlQuery pairs
        = Execute(*database_, QStringLiteral("SELECT * FROM PROPERTIES_NAME_VALUE_VIEW WHERE ID_KRITEM=?"), { gridItem_ });
    // Columns are read by position, the name at 0 and the value at 3, so a change to the column
    // order of the view breaks this reader.
    QStringList seen;
    while (pairs.next())
        seen.append(pairs.value(0).toString() + "=" + pairs.value(3).toString());
    EXPECT_EQ(seen, (QStringList { "n1=v1!", "n2=v2" }));

    QSqlQuery names = Execute(*database_, QStringLiteral("SELECT * FROM PROPERTIES_NAME_VIEW WHERE ID_KRITEM=?"), { gridItem_ });
    int count = 0;
    while (names.next())
        ++count;
    EXPECT_EQ(count, 2);
}

TEST_F(SchemaTest, CellForeignKeysCanBeDroppedAndRestoredTwice)
{
    const QString cellKeys = QStringLiteral(
        "SELECT COUNT(*) FROM RDB$REF_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME IN ('FK_CELLS_1', 'FK_CELLS_2', 'FK_CELLS_3')");
    // The second round drops keys that are already gone and must still answer 1.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Count(QStringLiteral("EXECUTE PROCEDURE RESET_INDEXES_CELLS")), 1);
        EXPECT_EQ(Count(cellKeys), 0);
    }
    // Restoring is repeatable too: the second round finds the three keys in place and must neither
    // fail nor add more.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(Count(QStringLiteral("EXECUTE PROCEDURE SET_INDEXES_CELLS")), 1);
        EXPECT_EQ(Count(cellKeys), 3);
    }
}

TEST_F(SchemaTest, RemovingABookmarkRemovesTheDataOfItsCells)
{
    const int bookmark = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_BOOKMARK (?, ?, ?, ?, ?, ?)"),
        { -1, gridItem_, -1, -1, QStringLiteral("name"), QString() });
    // The procedure takes 15 values, the bookmark followed by 14 cells, each with its own data
    // row.
    QVariantList values = { bookmark };
    for (int cell = 0; cell < 14; ++cell)
        values.append(AddPropertyCell(QByteArray::number(cell)));
    NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_BOOKMARK_PROPERTIES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        values);
    // A cell outside the bookmark shows that the removal takes only what the bookmark refers to.
    const int unrelated = AddPropertyCell("kept");
    // DATAS holds 15 rows by now, and the reader lists just the 14 that belong to bookmark cells.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM GET_DATAS_INFO_BOOKMARKS")), 14);

    // The bookmark's identifier comes last here, after the new values.
    Execute(*database_, QStringLiteral("EXECUTE PROCEDURE UPDATE_BOOKMARK(?, ?, ?, ?, ?)"),
        { -1, -1, QStringLiteral("renamed"), QStringLiteral("details"), bookmark });
    EXPECT_EQ(Scalar(*database_, QStringLiteral("SELECT NAME FROM BOOKMARKS WHERE ID = ?"), { bookmark }).toString(),
        QStringLiteral("renamed"));

    Execute(*database_, QStringLiteral("EXECUTE PROCEDURE REMOVE_BOOKMARK(?)"), { bookmark });
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BOOKMARKS")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM BOOKMARK_PROPERTIES")), 0);
    // Of the 15 data rows only the unrelated one is left.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DATAS")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PROPERTY_CELLS WHERE ID = ?"), { unrelated }), 1);
}

TEST_F(SchemaTest, IntegrityReadersListRowsInIdentifierOrder)
{
    const int binary = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_BINARY (?)"), { binaryItem_ });
    AddData(binary, "chunk");
    // These are the four nodes SetUp made.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM GET_KRITEMS_DATA")), 4);
    QSqlQuery items = Execute(*database_, QStringLiteral("SELECT * FROM GET_KRITEMS_DATA"));
    // The root was added first and has the lowest identifier, so it must come first.
    ASSERT_TRUE(items.next());
    EXPECT_EQ(items.value(0).toInt(), root_);
    EXPECT_EQ(items.value(1).toString(), QStringLiteral("root"));
    // There is one binary in the case, so the single value read is the node it hangs on.
    EXPECT_EQ(Count(QStringLiteral("SELECT ID_KRITEM FROM GET_BINARIES_DATA")), binaryItem_);
    QSqlQuery datas = Execute(*database_, QStringLiteral("SELECT * FROM GET_DATAS_DATA"));
    ASSERT_TRUE(datas.next());
    // No property cells were stored in this test, so the first row is the chunk, and column 1
    // names its binary.
    EXPECT_EQ(datas.value(1).toInt(), binary);
    EXPECT_EQ(datas.value(3).toInt(), 0);
}

TEST_F(SchemaTest, SummariesAndCaseInformationAreStored)
{
    // The identifier of the result is kept, because the acquired feature below hangs on it and not
    // on the node.
    const int result = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_ACQUISITION_RESULT (?, ?, ?, ?, ?)"),
        { root_, QStringLiteral("00:01:02"), QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("d") });
    NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_ACQUIRED_FEATURE (?, ?, ?, ?)"),
        { result, QStringLiteral("Contacts"), 1, QStringLiteral("ok") });
    NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_INTERNALINFO (?, ?, ?, ?, ?, ?)"),
        { root_, 0, QByteArray(), 0, QString(), 37 });
    QVariantList caseInfo;
    // Each field gets a text with its own position, so a value stored in the wrong column shows
    // up.
    for (int field = 0; field < 15; ++field)
        caseInfo.append(QStringLiteral("field %1").arg(field));
    Execute(*database_, QStringLiteral("EXECUTE PROCEDURE SET_CASEINFO (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), caseInfo);

    EXPECT_EQ(
        Scalar(*database_, QStringLiteral("SELECT \"ACTION\" FROM ACQUISITION_RESULTS WHERE ID = ?"), { result }).toString(),
        QStringLiteral("a"));
    EXPECT_EQ(Count(QStringLiteral("SELECT STATUS_ID FROM ACQUIRED_FEATURES WHERE ID_ACQ_RESULT = ?"), { result }), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT PLUGIN_ID FROM INTERNALINFO WHERE ID_KRITEM = ?"), { root_ }), 37);
    // CASE_NUMBER is the tenth parameter, and counting from 0 that is "field 9".
    EXPECT_EQ(Scalar(*database_, QStringLiteral("SELECT CASE_NUMBER FROM CASEINFO")).toString(), QStringLiteral("field 9"));

    // Removing the root takes the summary, its features and the internal information with it.
    NewId(*database_, QStringLiteral("EXECUTE PROCEDURE REMOVE_TREE_ITEM (?, ?, ?)"), { root_, MeaningBinary, MeaningGrid });
    // The feature is two steps away from the root, through the acquisition result, so its removal
    // shows that the deletion reaches past the rows that name the node.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM ACQUIRED_FEATURES")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM INTERNALINFO")), 0);
}
