/*
 * Exercises the DatabaseModel calls that write a case's tree: items, data rows, properties, grids,
 * binaries and internal information. The usual pattern is to write through such a call and then
 * query the tables directly, so that the model's own reading cannot hide a mistake in its writing.
 * Values are stored enciphered, so their content is checked through StoredPlainBytes(), which
 * deciphers a row by the method in its CRYPTED column. IDs returned by the writing calls link the
 * steps, and queries that order by ID expect later rows to have larger ones.
 */
#include "model/StoredText.h"
#include "model/crypt/DatabaseCryptor.h"
#include "pluginmanager/contract/InternalInfo.h"
#include "pluginmanager/contract/NodeCallbacks.h"
#include "tests/model/TreeFixture.h"

#include <gtest/gtest.h>

#include <QSqlDriver>
#include <QSqlQuery>

#include <stdexcept>
#include <string>
#include <vector>

using Model::DatabaseCryptor;
using Model::DatabaseModel;

namespace {

class TreeWritesTest : public TreeFixture {
protected:
    // After the name come icon 10, meaning 3 and data type 0, as the first test reads them back.
    int AddFolder(const QString& name, const QVariant& parent) { return database_->AddKRItem(name, 10, 3, 0, parent); }
    // QVariant(QVariant::Int) is a null integer and is bound as SQL NULL, which is what makes this
    // item a root; a plain 0 would be a parent's ID.
    int AddRoot() { return database_->AddKRItem(QStringLiteral("Root"), 0, 2, 0, QVariant(QVariant::Int)); }
    int Count(const QString& statement, const QVariantList& values = {}) { return Scalar(*database_, statement, values).toInt(); }
    // (name, value) of the item's properties in order, read straight from the tables.
    std::vector<std::pair<QString, QString>> StoredProperties(int itemId)
    {
        QSqlQuery query = Execute(*database_,
            QStringLiteral("SELECT N.ID_DATA, V.ID_DATA FROM PROPERTIES P JOIN PROPERTY_CELLS N ON N.ID = P.ID_CELL_NAME "
                           "JOIN PROPERTY_CELLS V ON V.ID = P.ID_CELL_VALUE WHERE P.ID_KRITEM=? ORDER BY P.SEQUENCE_NUMBER"),
            { itemId });
        // The ID pairs are collected first, so that this query has been read to its end before
        // StoredPlainBytes() runs one of its own for each text.
        std::vector<std::pair<int, int>> cells;
        while (query.next())
            cells.emplace_back(query.value(0).toInt(), query.value(1).toInt());
        std::vector<std::pair<QString, QString>> properties;
        for (const auto& cell : cells)
            properties.emplace_back(Model::StoredText::Decode(StoredPlainBytes(cell.first)),
                Model::StoredText::Decode(StoredPlainBytes(cell.second)));
        return properties;
    }
};

TEST_F(TreeWritesTest, ItemWithoutParentHasNullParentAndUncheckedState)
{
    const int rootId = AddRoot();
    const int folderId = AddFolder(QStringLiteral("Folder"), rootId);
    QSqlQuery query = Execute(
        *database_, QStringLiteral("SELECT ID, ID_PARENT, ICON, MEANING, DATATYPE, CHECK_STATE FROM KRITEMS ORDER BY ID"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), rootId);
    // Asks for NULL itself, because toInt() would turn a NULL parent into 0 and hide the
    // difference.
    EXPECT_TRUE(query.isNull(1));
    EXPECT_EQ(query.value(2).toInt(), 0);
    EXPECT_EQ(query.value(3).toInt(), 2);
    EXPECT_EQ(query.value(5).toInt(), 0);
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), folderId);
    EXPECT_EQ(query.value(1).toInt(), rootId);
    EXPECT_EQ(query.value(2).toInt(), 10);
    EXPECT_EQ(query.value(3).toInt(), 3);
    EXPECT_EQ(query.value(4).toInt(), 0);
}

TEST_F(TreeWritesTest, DataRowsOfNoBinaryAndChunksOfABinary)
{
    const QByteArray value("cell value");
    const int cellData = database_->AddDatasItem(nullptr, 6, DatabaseCryptor::Crypt_Final, value.constData(), value.size());
    QSqlQuery row = Execute(
        *database_, QStringLiteral("SELECT ID_BINARY, SEQUENCE_NUMBER, \"TYPE\", CRYPTED FROM DATAS WHERE ID=?"), { cellData });
    ASSERT_TRUE(row.next());
    // Without a binary the row gets ID_BINARY -1 and sequence number 0.
    EXPECT_EQ(row.value(0).toInt(), -1);
    EXPECT_EQ(row.value(1).toInt(), 0);
    EXPECT_EQ(row.value(2).toInt(), 6);
    EXPECT_EQ(row.value(3).toInt(), 6);
    EXPECT_EQ(StoredPlainBytes(cellData), value);

    const int binaryId = database_->AddBinaryItem(database_->AddKRItem(QStringLiteral("file"), 5, 4, 4, AddRoot()));
    const QByteArray large(20000, 'x');
    std::vector<int> chunks;
    // The three chunks cover both methods: 20000 bytes reach the 16384 limit and take
    // Crypt_Block_4K, stored as 4, while "tail" and the empty chunk take Crypt_Final, stored as 6.
    for (const QByteArray& chunk : { large, QByteArray("tail"), QByteArray() }) {
        const int method = chunk.size() >= 16384 ? DatabaseCryptor::Crypt_Block_4K : DatabaseCryptor::Crypt_Final;
        chunks.push_back(database_->AddDatasItem(&binaryId, 4, method, chunk.constData(), chunk.size()));
    }
    QSqlQuery query = Execute(*database_,
        QStringLiteral("SELECT ID, SEQUENCE_NUMBER, CRYPTED, DATA FROM DATAS WHERE ID_BINARY=? ORDER BY ID"), { binaryId });
    const std::vector<int> methods = { 4, 6, 6 };
    for (int index = 0; index < 3; ++index) {
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toInt(), chunks[static_cast<size_t>(index)]);
        // Chunks are numbered from 0 within their binary, in the order they were added.
        EXPECT_EQ(query.value(1).toInt(), index);
        EXPECT_EQ(query.value(2).toInt(), methods[static_cast<size_t>(index)]);
    }
    // An empty chunk stores an empty value with its method.
    EXPECT_TRUE(query.value(3).toByteArray().isEmpty());
    EXPECT_EQ(StoredPlainBytes(chunks[0]), large);
    EXPECT_EQ(StoredPlainBytes(chunks[1]), QByteArray("tail"));
}

TEST_F(TreeWritesTest, PropertyTextsAreStoredWithTheirTerminator)
{
    const int itemId = AddRoot();
    const PluginManager::PropertyData property { u"Model", u"X" };
    database_->AddPropertiesItems(itemId, &property, 1);
    // Joining on either cell ID gives two rows per property. Ordered by cell ID, the name's row is
    // expected before the value's.
    QSqlQuery query = Execute(*database_,
        QStringLiteral("SELECT D.ID, D.\"TYPE\", D.CRYPTED FROM PROPERTIES P JOIN PROPERTY_CELLS C ON C.ID IN (P.ID_CELL_NAME, "
                       "P.ID_CELL_VALUE) JOIN DATAS D ON D.ID = C.ID_DATA WHERE P.ID_KRITEM=? ORDER BY C.ID"),
        { itemId });
    std::vector<int> sizes;
    while (query.next()) {
        EXPECT_EQ(query.value(1).toInt(), 1);
        EXPECT_EQ(query.value(2).toInt(), 6);
        sizes.push_back(StoredPlainBytes(query.value(0).toInt()).size());
    }
    // Texts are stored as UTF-16 with a closing zero, two bytes a unit: "Model" takes (5 + 1) * 2
    // = 12 bytes and "X" takes (1 + 1) * 2 = 4.
    EXPECT_EQ(sizes, (std::vector<int> { 12, 4 }));
}

TEST_F(TreeWritesTest, AddingPropertiesUpdatesByExactNameInPlace)
{
    const int itemId = AddRoot();
    const std::vector<PluginManager::PropertyData> first = { { u"Name", u"a" }, { u"Other", u"b" } };
    EXPECT_GT(database_->AddPropertiesItems(itemId, first.data(), 2), 0);
    // The smallest ID belongs to "Name", the first property added; it is kept to show below that
    // the update leaves its row in place.
    const int nameRow
        = Scalar(*database_, QStringLiteral("SELECT MIN(ID) FROM PROPERTIES WHERE ID_KRITEM=?"), { itemId }).toInt();

    // "Name" matches a stored property and is updated, while "name" differs in case and is added
    // as a new one.
    const std::vector<PluginManager::PropertyData> second = { { u"Name", u"c" }, { u"name", u"d" } };
    const int inserted = database_->AddPropertiesItems(itemId, second.data(), 2);
    // The call returns the ID of the last property it inserted. When it only updates, or gets
    // nothing to write, it returns -1, as the calls further down show.
    EXPECT_EQ(
        inserted, Scalar(*database_, QStringLiteral("SELECT MAX(ID) FROM PROPERTIES WHERE ID_KRITEM=?"), { itemId }).toInt());
    EXPECT_EQ(Scalar(*database_, QStringLiteral("SELECT SEQUENCE_NUMBER FROM PROPERTIES WHERE ID=?"), { nameRow }).toInt(), 1);

    const PluginManager::PropertyData update { u"Other", u"e" };
    EXPECT_EQ(database_->AddPropertiesItems(itemId, &update, 1), -1);
    // Two entries with the same name in one call are both stored; the second does not overwrite
    // the first.
    const std::vector<PluginManager::PropertyData> twins = { { u"Twin", u"1" }, { u"Twin", u"2" } };
    database_->AddPropertiesItems(itemId, twins.data(), 2);

    using Pairs = std::vector<std::pair<QString, QString>>;
    // "Name" and "Other" keep their places with the new values c and e; the added ones follow in
    // the order they were given.
    EXPECT_EQ(StoredProperties(itemId),
        (Pairs { { "Name", "c" }, { "Other", "e" }, { "name", "d" }, { "Twin", "1" }, { "Twin", "2" } }));
    EXPECT_EQ(database_->AddPropertiesItems(itemId, nullptr, 0), -1);
}

TEST_F(TreeWritesTest, SettingPropertiesReplacesAllOfThem)
{
    const int itemId = AddRoot();
    const std::vector<PluginManager::PropertyData> first = { { u"A", u"1" }, { u"B", u"2" } };
    database_->SetPropertiesItems(itemId, first.data(), 2);
    const PluginManager::PropertyData replacement { u"C", u"3" };
    const int last = database_->SetPropertiesItems(itemId, &replacement, 1);
    // The query names no particular row, which works because only the replacement is left.
    EXPECT_EQ(last, Scalar(*database_, QStringLiteral("SELECT ID FROM PROPERTIES WHERE ID_KRITEM=?"), { itemId }).toInt());
    using Pairs = std::vector<std::pair<QString, QString>>;
    EXPECT_EQ(StoredProperties(itemId), (Pairs { { "C", "3" } }));
    // Setting an empty list still removes what was there, and returns -1 since nothing was
    // inserted.
    EXPECT_EQ(database_->SetPropertiesItems(itemId, nullptr, 0), -1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PROPERTIES WHERE ID_KRITEM=?"), { itemId }), 0);
}

TEST_F(TreeWritesTest, ColumnsRowsAndCellsOfAGrid)
{
    const int gridId = database_->AddGridItem(database_->AddKRItem(QStringLiteral("grid"), 4, 5, 9, AddRoot()));
    // No captions is a valid call that returns 0, the same as success with captions, and adds no
    // column.
    EXPECT_EQ(database_->AddColumnsItems(gridId, nullptr, 0), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM COLUMNS")), 0);

    const std::vector<std::u16string> texts = { u"First", u"Second", u"Third" };
    // The captions hold pointers into texts, so texts must outlive them. The last field is the
    // size in bytes with the terminator: 12 for "First", 14 for "Second".
    std::vector<PluginManager::CaptionData> captions;
    for (size_t index = 0; index < texts.size(); ++index)
        captions.push_back(
            { static_cast<int32_t>(index + 1), texts[index].c_str(), static_cast<int32_t>((texts[index].size() + 1) * 2) });
    EXPECT_EQ(database_->AddColumnsItems(gridId, captions.data(), 3), 0);
    QSqlQuery columns = Execute(*database_,
        QStringLiteral("SELECT C.SEQUENCE_NUMBER, C.COLUMN_TYPE, P.ID_DATA, C.ID FROM COLUMNS C JOIN PROPERTY_CELLS P ON "
                       "P.ID = C.ID_PROPERTY_CELL WHERE C.ID_GRID=? ORDER BY C.ID"),
        { gridId });
    std::vector<int> columnIds;
    for (int index = 0; index < 3; ++index) {
        ASSERT_TRUE(columns.next());
        // Sequence number and column type both come out as 1, 2 and 3, the same as the first field
        // of each caption.
        EXPECT_EQ(columns.value(0).toInt(), index + 1);
        EXPECT_EQ(columns.value(1).toInt(), index + 1);
        EXPECT_EQ(Model::StoredText::Decode(StoredPlainBytes(columns.value(2).toInt())),
            QString::fromUtf16(texts[static_cast<size_t>(index)].c_str()));
        columnIds.push_back(columns.value(3).toInt());
    }

    // Rows are written in one transaction, as a grid's bulk write does, so that each statement sees the
    // rows the others have just stored.
    QSqlQuery rowQuery = database_->GetQuery();
    // QSqlQuery hands out its driver as const, but starting and committing a transaction are
    // non-const calls.
    auto* driver = const_cast<QSqlDriver*>(rowQuery.driver());
    ASSERT_TRUE(driver->beginTransaction());
    QSqlQuery dataQuery = database_->GetQuery();
    QSqlQuery cellQuery = database_->GetQuery();
    // Each statement is prepared once and then run again for every row, value or cell, with the
    // model's overloads taking the prepared query.
    ASSERT_TRUE(rowQuery.prepare(QString::fromLatin1(DatabaseModel::InsertRowStatement)));
    ASSERT_TRUE(dataQuery.prepare(QString::fromLatin1(DatabaseModel::InsertRawDataStatement)));
    ASSERT_TRUE(cellQuery.prepare(QString::fromLatin1(DatabaseModel::InsertCellStatement)));
    std::vector<int> rows;
    for (int rowIndex : { 7, 3 }) {
        const int rowId = database_->AddRowsItems(rowQuery, gridId, rowIndex, false);
        rows.push_back(rowId);
        for (int column : columnIds) {
            // The value is stored as the raw bytes of the int, so its address and sizeof are
            // passed.
            const int value = column * 10;
            const int dataId = database_->AddDatasItem(dataQuery, nullptr, 6, DatabaseCryptor::Crypt_Final, &value, sizeof value);
            EXPECT_EQ(database_->AddCellsItems(cellQuery, rowId, column, dataId), 0);
        }
    }
    ASSERT_TRUE(driver->commitTransaction());
    QSqlQuery stored = Execute(*database_,
        QStringLiteral("SELECT ID, SEQUENCE_NUMBER, CHECK_STATE FROM \"ROWS\" WHERE ID_GRID=? ORDER BY ID"), { gridId });
    for (int index = 0; index < 2; ++index) {
        ASSERT_TRUE(stored.next());
        EXPECT_EQ(stored.value(0).toInt(), rows[static_cast<size_t>(index)]);
        // The row indexes passed were 7 and 3, yet the stored numbers are 1 and 2: rows are
        // numbered in the order they are written, not by the index given.
        EXPECT_EQ(stored.value(1).toInt(), index + 1);
        EXPECT_EQ(stored.value(2).toInt(), 0);
    }
    // Two rows with a cell in each of the three columns make six.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM CELLS WHERE ID_ROW IN (?, ?)"), { rows[0], rows[1] }), 6);
}

TEST_F(TreeWritesTest, InternalInformationOfAFreshAcquisition)
{
    const int rootId = AddRoot();
    const int infoId = database_->AddInternalInfo(rootId, 37);
    QSqlQuery query = Execute(*database_,
        QStringLiteral("SELECT ID, BINARYSIZE, IS_FULL_ACQUIRED, FEATURE_NAME, PLUGIN_ID, CONT_ACQ_INFO FROM INTERNALINFO WHERE "
                       "ID_KRITEM=?"),
        { rootId });
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), infoId);
    // The call is given only the item and the plug-in number 37. The rest is filled in for it: a
    // binary size of -1, fully acquired set to 1, and no feature name or continuation data.
    EXPECT_EQ(query.value(1).toInt(), -1);
    EXPECT_EQ(query.value(2).toInt(), 1);
    // NULL and an empty text both pass this check, as they do for CONT_ACQ_INFO below.
    EXPECT_TRUE(query.value(3).toString().isEmpty());
    EXPECT_EQ(query.value(4).toInt(), 37);
    EXPECT_TRUE(query.value(5).toByteArray().isEmpty());
}

TEST_F(TreeWritesTest, InternalInformationReadBackHoldsOnlyThePlugin)
{
    const int rootId = AddRoot();
    // An item without a stored row gives a default instead of an error: plug-in 0, fully acquired,
    // and data of size 1.
    const PluginManager::InternalInfo none = database_->GetInternalInfo(rootId);
    EXPECT_EQ(none.GetPluginId(), 0);
    EXPECT_TRUE(none.IsFullAcquired());
    EXPECT_EQ(none.GetData().size(), 1u);
    database_->AddInternalInfo(rootId, 28);
    EXPECT_EQ(database_->GetInternalInfo(rootId).GetPluginId(), 28);
}

TEST_F(TreeWritesTest, RemovingTheRootRemovesTheTreeButKeepsTheValues)
{
    const int rootId = AddRoot();
    const int folderId = AddFolder(QStringLiteral("Folder"), rootId);
    AddFolder(QStringLiteral("Inner"), folderId);
    const PluginManager::PropertyData property { u"Name", u"Value" };
    database_->AddPropertiesItems(folderId, &property, 1);
    // Counted after the property was added, so that its name and value texts are among the rows
    // that must survive.
    const int values = Count(QStringLiteral("SELECT COUNT(*) FROM DATAS"));
    ASSERT_GT(values, 0);

    // No item has this ID, so the removal changes nothing and root, folder and inner folder are
    // still there.
    database_->RemoveNode(folderId + 1000);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KRITEMS")), 3);
    // One call on the root takes its descendants and their properties along, while the DATAS rows
    // their cells pointed to stay.
    database_->RemoveNode(rootId);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KRITEMS")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PROPERTIES")), 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DATAS")), values);
}

TEST_F(TreeWritesTest, CleaningABinaryErasesOnlyCompletedContent)
{
    const int binaryId = database_->AddBinaryItem(database_->AddKRItem(QStringLiteral("file"), 5, 4, 4, AddRoot()));
    const QByteArray chunk("chunk");
    database_->AddDatasItem(&binaryId, 4, DatabaseCryptor::Crypt_Final, chunk.constData(), chunk.size());
    // The binary has no hash yet, so its content counts as incomplete and the chunk is kept.
    database_->CleanBinary(binaryId);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE ID_BINARY=?"), { binaryId }), 1);
    // A hash marks the content as complete. The next cleaning then deletes the chunks and sets the
    // hash back to NULL, which leaves the binary as it was before it was completed.
    Execute(*database_, QStringLiteral("UPDATE BINARIES SET \"HASH\"='done' WHERE ID=?"), { binaryId });
    database_->CleanBinary(binaryId);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE ID_BINARY=?"), { binaryId }), 0);
    EXPECT_TRUE(Scalar(*database_, QStringLiteral("SELECT \"HASH\" FROM BINARIES WHERE ID=?"), { binaryId }).isNull());
}

TEST_F(TreeWritesTest, RewritingADataRowEnciphersItWithTheGivenMethod)
{
    const QByteArray plain("plain value");
    // Stored unenciphered with type 1, so that the update has to change the type, the bytes and
    // the method together.
    const int dataId = database_->AddDatasItem(nullptr, 1, DatabaseCryptor::NotCrypted, plain.constData(), plain.size());
    const QByteArray replacement("new value");
    database_->UpdateData(dataId, 3, replacement, DatabaseCryptor::Crypt_Final);
    QSqlQuery query = Execute(*database_, QStringLiteral("SELECT \"TYPE\", DATA, CRYPTED FROM DATAS WHERE ID=?"), { dataId });
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 3);
    // Bytes equal to the plain replacement would mean that the row was marked as enciphered
    // without being so; deciphering at the end proves that the value can still be read.
    EXPECT_NE(query.value(1).toByteArray(), replacement);
    EXPECT_EQ(query.value(2).toInt(), 6);
    EXPECT_EQ(StoredPlainBytes(dataId), replacement);
}

TEST_F(TreeWritesTest, FailedStatementIsLoggedUnderItsOperationAndThrown)
{
    try {
        // The case is empty, so no item 4242 exists for the grid to belong to and the statement
        // fails in the database.
        database_->AddGridItem(4242);
        FAIL() << "a grid of a missing item was stored";
    } catch (const std::runtime_error& error) {
        // The exception carries only this general text. Which operation failed is found in the
        // log, which has one entry for the message and one for the error code, both under the
        // method's name.
        EXPECT_STREQ(error.what(), "Error executing Query.");
    }
    EXPECT_TRUE(LogHas("Model::DatabaseModel::AddGridItem ERROR = "));
    EXPECT_TRUE(LogHas("Model::DatabaseModel::AddGridItem ERROR Code= "));
}

} // namespace
