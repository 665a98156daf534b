#include "model/grid/StoredRows.h"
#include "model/grid/StoredValueColumns.h"
#include "model/stream/FilesLeftOpen.h"
#include "model/threads/WriteStop.h"
#include "model/validate/CaseValidatorWrapper.h"
#include "pluginmanager/contract/Exception.h"
#include "tests/model/IntegrityFixture.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using IntegrityTest = IntegrityFixture;

// Every row of a statement's result, each as its values in column order.
std::vector<QVariantList> Rows(Model::DatabaseModel& database, const QString& statement, const QVariantList& values)
{
    std::vector<QVariantList> rows;
    QSqlQuery query = Execute(database, statement, values);
    while (query.next()) {
        QVariantList row;
        for (int column = 0; column < query.record().count(); ++column)
            row.append(query.value(column));
        rows.push_back(row);
    }
    return rows;
}

TEST_F(IntegrityTest, UnsealedCaseFailsAtTheGlobalHashAndSealedCaseIsGood)
{
    WriteSampleCase();
    EXPECT_EQ(FailingCheck(), 1);
    Seal();
    EXPECT_EQ(FailingCheck(), 0);
    // Sealing again replaces the hash: the case keeps exactly one.
    Seal();
    EXPECT_EQ(Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM \"HASH\"")).toInt(), 1);
    EXPECT_EQ(FailingCheck(), 0);
}

TEST_F(IntegrityTest, GridHashesComputedFromTheCaseMatchTheHashesWrittenWithTheRows)
{
    WriteSampleCase();
    Model::DatabaseModel::GridHashList hashes;
    database_->CalculateHashForGrids(&hashes);
    // The grid without rows gets none.
    ASSERT_EQ(hashes.size(), 1);
    EXPECT_EQ(hashes[0].second, GridId(grid_));
    const QString written
        = Scalar(*database_, QStringLiteral("SELECT \"HASH\" FROM GRIDS WHERE ID = ?"), { GridId(grid_) }).toString();
    EXPECT_EQ(hashes[0].first, written);
    EXPECT_EQ(written.size(), 64);
}

// The grids' rows are read a few to a statement: grids that end before, at and after a statement's rows, with a value
// too long for the result row among them, hash as they were written, and two rows' values swapped across one
// statement's end are found.
TEST_F(IntegrityTest, GridsOfEveryLengthAroundOneReadOfRowsHashAsWritten)
{
    WriteSampleCase();
    const int perStatement = Model::StoredRows::RowsPerStatement;
    const std::u16string longText(Model::StoredValueColumns::InlineBytes, u'x');
    std::vector<PluginManager::GridCallbacks*> grids;
    for (int rows : { 1, perStatement - 1, perStatement, perStatement + 1, 2 * perStatement + 3 }) {
        PluginManager::GridCallbacks* grid = GridPlugin::CreateGrid(folder_, QString::number(rows).toStdU16String());
        GridPlugin::SetCaptions(grid, { u"Text", u"Number" });
        for (int row = 0; row < rows; ++row) {
            const std::u16string text = row == rows / 2 ? longText : u"row " + QString::number(row).toStdU16String();
            GridPlugin::AddRow(grid, { GridPlugin::Text(text), GridPlugin::Int(row) }, row);
        }
        GridPlugin::EndRows(grid);
        grids.push_back(grid);
    }
    Model::DatabaseModel::GridHashList hashes;
    database_->CalculateHashForGrids(&hashes);
    // The sample case's grid with rows as well; the one without rows gets none.
    ASSERT_EQ(hashes.size(), static_cast<int>(grids.size()) + 1);
    for (const auto& [hash, gridId] : hashes)
        EXPECT_EQ(hash, Scalar(*database_, QStringLiteral("SELECT \"HASH\" FROM GRIDS WHERE ID = ?"), { gridId }).toString())
            << "grid " << gridId;
    Seal();
    EXPECT_EQ(FailingCheck(), 0);

    const int lastOfFirstRead = CellDataId(perStatement - 1, 1, grids.back());
    const int firstOfNextRead = CellDataId(perStatement, 1, grids.back());
    const QByteArray first = StoredData(lastOfFirstRead);
    SetStoredData(lastOfFirstRead, StoredData(firstOfNextRead));
    SetStoredData(firstOfNextRead, first);
    EXPECT_EQ(FailingCheck(), 3);
}

// Each record is its fields in decimal or as stored text, one after the other; the hash is the signature
// of their UTF-16 bytes, items, binaries and data rows each in identifier order.
TEST_F(IntegrityTest, GlobalHashIsTheSignatureOfTheRecordTextsInIdentifierOrder)
{
    WriteSampleCase();
    // The rules for null numbers and values of no binary are both exercised.
    ASSERT_EQ(Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM KRITEMS WHERE ID_PARENT IS NULL")).toInt(), 1);
    ASSERT_GT(Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE ID_BINARY = -1")).toInt(), 0);
    QString records;
    auto append = [&](const QString& statement, int textColumn) {
        QSqlQuery query = Execute(*database_, statement);
        while (query.next())
            for (int column = 0; column < query.record().count(); ++column)
                records += column == textColumn
                    ? query.value(column).toString()
                    : QString::number(query.value(column).isNull() ? 0 : query.value(column).toLongLong());
    };
    append(QStringLiteral(
               "SELECT ID, NAME, MEANING, ICON, DATATYPE, ID_PARENT, PRIVATE_ITEMS, ITEMS, CHECK_STATE FROM KRITEMS ORDER BY ID"),
        1);
    append(QStringLiteral("SELECT ID, ID_KRITEM, \"HASH\" FROM BINARIES ORDER BY ID"), 2);
    append(QStringLiteral("SELECT ID, ID_BINARY, \"TYPE\", SEQUENCE_NUMBER, CRYPTED FROM DATAS ORDER BY ID"), -1);
    const QByteArray bytes(reinterpret_cast<const char*>(records.utf16()), records.size() * 2);
    EXPECT_EQ(database_->CalculateGlobalDatabaseHash(),
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
}

// Each alteration of a sealed case is found by the check named; undoing it makes the case good again.
TEST_F(IntegrityTest, AlterationsAfterSealingAreFoundByTheirCheck)
{
    WriteSampleCase();
    Seal();
    ASSERT_EQ(FailingCheck(), 0);
    const int smallItem = ItemIdOf(small_);
    const int smallBinary = BinaryIdOf(small_);
    const int largeBinary = BinaryIdOf(large_);
    const QString smallHash = StoredHash(smallBinary).toString();
    const QString gridHash
        = Scalar(*database_, QStringLiteral("SELECT \"HASH\" FROM GRIDS WHERE ID = ?"), { GridId(grid_) }).toString();
    const int firstCell = CellDataId(0, 0);
    const int secondCell = CellDataId(1, 0);
    const int chunkAfterPrefix = ChunkDataId(smallBinary, 0);
    const int middleChunk = ChunkDataId(largeBinary, 1);
    const QString smallName
        = Scalar(*database_, QStringLiteral("SELECT NAME FROM KRITEMS WHERE ID = ?"), { smallItem }).toString();

    auto run = [&](const QString& statement, const QVariantList& values) { Execute(*database_, statement, values); };
    auto swapCells = [&] {
        const QByteArray first = StoredData(firstCell);
        SetStoredData(firstCell, StoredData(secondCell));
        SetStoredData(secondCell, first);
    };
    auto flipByte = [&] {
        // Past the enciphered prefix of 16 KiB, the chunk's bytes are stored as they are.
        QByteArray data = StoredData(chunkAfterPrefix);
        data[20000] = static_cast<char>(data[20000] ^ 0x5a);
        SetStoredData(chunkAfterPrefix, data);
    };
    QByteArray middle;
    // Deleting a grid's rows takes their cells with them; the undo puts both back as they were.
    std::vector<QVariantList> gridRows;
    std::vector<QVariantList> gridCells;
    auto emptyGrid = [&] {
        gridRows = Rows(*database_,
            QStringLiteral("SELECT ID, ID_GRID, \"HASH\", SEQUENCE_NUMBER, CHECK_STATE FROM \"ROWS\" WHERE ID_GRID = ?"),
            { GridId(grid_) });
        gridCells = Rows(*database_,
            QStringLiteral("SELECT CELLS.ID, ID_ROW, ID_COLUMN, ID_DATA FROM CELLS JOIN \"ROWS\" ON CELLS.ID_ROW = \"ROWS\".ID"
                           " WHERE \"ROWS\".ID_GRID = ?"),
            { GridId(grid_) });
        run(QStringLiteral("DELETE FROM \"ROWS\" WHERE ID_GRID = ?"), { GridId(grid_) });
    };
    auto refillGrid = [&] {
        for (const QVariantList& row : gridRows)
            run(QStringLiteral(
                    "INSERT INTO \"ROWS\" (ID, ID_GRID, \"HASH\", SEQUENCE_NUMBER, CHECK_STATE) VALUES (?, ?, ?, ?, ?)"),
                row);
        for (const QVariantList& cell : gridCells)
            run(QStringLiteral("INSERT INTO CELLS (ID, ID_ROW, ID_COLUMN, ID_DATA) VALUES (?, ?, ?, ?)"), cell);
    };
    struct Alteration {
        const char* name;
        std::function<void()> alter;
        std::function<void()> undo;
        int failingCheck;
    };
    const std::vector<Alteration> alterations {
        { "item number field",
            [&] { run(QStringLiteral("UPDATE KRITEMS SET CHECK_STATE = CHECK_STATE + 1 WHERE ID = ?"), { smallItem }); },
            [&] { run(QStringLiteral("UPDATE KRITEMS SET CHECK_STATE = CHECK_STATE - 1 WHERE ID = ?"), { smallItem }); }, 1 },
        { "item name",
            [&] {
                run(QStringLiteral("UPDATE KRITEMS SET NAME = ? WHERE ID = ?"), { QStringLiteral("other.bin"), smallItem });
            },
            [&] {
                run(QStringLiteral("UPDATE KRITEMS SET NAME = ? WHERE ID = ?"), { smallName, smallItem });
            },
            1 },
        { "data row field", [&] { run(QStringLiteral("UPDATE DATAS SET \"TYPE\" = 2 WHERE ID = ?"), { firstCell }); },
            [&] { run(QStringLiteral("UPDATE DATAS SET \"TYPE\" = 1 WHERE ID = ?"), { firstCell }); }, 1 },
        { "two cells swapped", swapCells, swapCells, 3 },
        { "byte of a binary chunk", flipByte, flipByte, 2 },
        { "grid hash removed", [&] { run(QStringLiteral("UPDATE GRIDS SET \"HASH\" = NULL WHERE ID = ?"), { GridId(grid_) }); },
            [&] {
                run(QStringLiteral("UPDATE GRIDS SET \"HASH\" = ? WHERE ID = ?"), { gridHash, GridId(grid_) });
            },
            3 },
        // Sealed again without the hash, so that the binary check itself must refuse it.
        { "binary hash removed",
            [&] {
                run(QStringLiteral("UPDATE BINARIES SET \"HASH\" = NULL WHERE ID = ?"), { smallBinary });
                Seal();
            },
            [&] {
                run(QStringLiteral("UPDATE BINARIES SET \"HASH\" = ? WHERE ID = ?"), { smallHash, smallBinary });
                Seal();
            },
            2 },
        // A chunk cut short no longer matches the hash of the file.
        { "chunk cut short",
            [&] {
                middle = StoredData(middleChunk);
                SetStoredData(middleChunk, middle.left(middle.size() / 2));
            },
            [&] { SetStoredData(middleChunk, middle); }, 2 },
        // A grid that had rows when it was hashed has lost them all.
        { "grid emptied", emptyGrid, refillGrid, 3 },
    };
    for (const Alteration& alteration : alterations) {
        SCOPED_TRACE(alteration.name);
        alteration.alter();
        EXPECT_EQ(FailingCheck(), alteration.failingCheck);
        alteration.undo();
        EXPECT_EQ(FailingCheck(), 0);
    }
}

// A plug-in ends the rows after a refused row as after any other: the grid's hash covers exactly the rows
// stored, and a grid that stored none carries no hash.
TEST_F(IntegrityTest, GridWhoseFirstRowWasRefusedHashesExactlyTheRowsStored)
{
    WriteSampleCase();
    // Two cells for the one column: row 0 is refused.
    const GridPlugin::Row refused { GridPlugin::Text(u"Ann"), GridPlugin::Text(u"+41") };
    auto gridAfterRefusedRow = [&](const std::u16string& name) {
        auto* grid = GridPlugin::CreateGrid(folder_, name);
        GridPlugin::SetCaptions(grid, { u"Name" });
        EXPECT_THROW(GridPlugin::AddRow(grid, refused, 0), std::runtime_error);
        return grid;
    };
    GridPlugin::EndRows(gridAfterRefusedRow(u"Nothing stored"));
    Seal();
    EXPECT_EQ(FailingCheck(), 0);

    auto* later = gridAfterRefusedRow(u"Row 1 stored");
    GridPlugin::AddRow(later, { GridPlugin::Text(u"Bob") }, 1);
    GridPlugin::EndRows(later);
    Seal();
    EXPECT_EQ(FailingCheck(), 0);
    Execute(*database_, QStringLiteral("DELETE FROM \"ROWS\" WHERE ID_GRID = ?"), { GridId(later) });
    EXPECT_EQ(FailingCheck(), 3);
}

TEST_F(IntegrityTest, BookmarksMayChangeAfterSealing)
{
    WriteSampleCase();
    Seal();
    auto textCell = [&](const QString& text) {
        const QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * 2);
        return database_->AddPropertyCellData(1, 6, bytes.constData(), bytes.size());
    };
    const int bookmark = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_BOOKMARK(?, ?, ?, ?, ?, ?)"),
        { 0, ItemIdOf(small_), 0, 0, QStringLiteral("Mark"), QStringLiteral("Why") });
    QVariantList properties { bookmark };
    std::vector<int> cells;
    for (int index = 0; index < 14; ++index) {
        cells.push_back(textCell(QStringLiteral("value %1").arg(index)));
        properties.append(cells.back());
    }
    NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_BOOKMARK_PROPERTIES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        properties);
    EXPECT_EQ(FailingCheck(), 0);

    Execute(*database_, QStringLiteral("EXECUTE PROCEDURE UPDATE_BOOKMARK(?, ?, ?, ?, ?)"),
        { 1, 5, QStringLiteral("Renamed"), QStringLiteral("Other"), bookmark });
    database_->UpdatePropertyCellsData(cells[3], QStringLiteral("edited"));
    EXPECT_EQ(FailingCheck(), 0);

    Execute(*database_, QStringLiteral("EXECUTE PROCEDURE REMOVE_BOOKMARK(?)"), { bookmark });
    EXPECT_EQ(FailingCheck(), 0);
}

// A plug-in stopped part-way through a file never closes its stream. The host closes it once the plug-in's call
// has returned: the file keeps a beginning of the bytes handed over, with their hash and properties, and the case
// it is sealed in validates good.
TEST_F(IntegrityTest, AFileCutShortByAStopKeepsABeginningOfItsBytesWithTheirHash)
{
    constexpr size_t MiB = 1024 * 1024;
    // Bytes that differ from one chunk to the next, made quickly.
    Bytes content(24 * MiB);
    for (size_t index = 0; index < content.size(); ++index)
        content[index] = static_cast<unsigned char>(index % 251 ^ index >> 20);
    const auto piece = [&](size_t from, size_t to) { return Bytes(content.begin() + from, content.begin() + to); };
    std::atomic_bool stop(false);
    const Model::ScopedWriteStop heedStop(stop);
    const struct {
        const char* name;
        // What the plug-in does once its first piece of 1.5 MiB is stored; the run is asked to stop meanwhile.
        std::function<void(PluginManager::INStream&)> goOn;
        size_t handedOver;
        bool all; // every byte handed over is kept
    } cases[] = {
        { "the rest in one piece, stopped while it is stored",
            [&](PluginManager::INStream& stream) {
                std::thread raiser([&] { stop = true; });
                EXPECT_THROW(stream.Write(piece(3 * MiB / 2, content.size())), PluginManager::AbortException);
                raiser.join();
            },
            content.size(), false },
        { "the plug-in's own check of the stop between two pieces",
            [&](PluginManager::INStream& stream) {
                stream.Write(piece(3 * MiB / 2, 2 * MiB + 10));
                stop = true;
                throw PluginManager::AbortException();
            },
            2 * MiB + 10, true },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        stop = false;
        PluginManager::BinaryCallbacks* binary = CreateBinary(u"cut.bin");
        try {
            const Model::FilesLeftOpenGuard closeLeftOpen;
            PluginManager::INStream* stream = Open(binary, 2);
            stream->Write(piece(0, 3 * MiB / 2));
            test.goOn(*stream);
        } catch (const PluginManager::AbortException&) {
        }
        const QByteArray stored = StoredContent(BinaryIdOf(binary));
        ASSERT_GE(stored.size(), 1);
        const auto kept = static_cast<size_t>(stored.size());
        EXPECT_EQ(kept == test.handedOver, test.all) << kept;
        EXPECT_EQ(stored, ToArray(piece(0, kept)));
        EXPECT_EQ(StoredHash(BinaryIdOf(binary)).toString().toStdString(), Sha256Hex(piece(0, kept)).toStdString());
        EXPECT_EQ(PropertiesOf(binary).value(QStringLiteral("Acquired file size ")).toStdString(), std::to_string(kept));
    }
    // The run's next file is stored whole after the cut ones.
    stop = false;
    WriteFile(CreateBinary(u"next.bin"), RandomBytes(MiB + 5, 3));
    Seal();
    EXPECT_EQ(FailingCheck(), 0);
}

// Whatever an aborted grid left in this thread's running signature stays out of the seal.
TEST_F(IntegrityTest, GridAbortedBeforeItsEndLeavesTheSealOnTheSameThreadGood)
{
    WriteSampleCase();
    auto* aborted = GridPlugin::CreateGrid(folder_, u"Aborted");
    GridPlugin::SetCaptions(aborted, { u"Name" });
    GridPlugin::AddRow(aborted, { GridPlugin::Text(u"left over") }, 0);
    GridPlugin::AddRow(aborted, { GridPlugin::Text(u"and more") }, 1);
    // The plug-in stops here; its grid goes with its item, its bytes stay in the running signature.
    const int item = Scalar(*database_, QStringLiteral("SELECT ID_KRITEM FROM GRIDS WHERE ID = ?"), { GridId(aborted) }).toInt();
    database_->RemoveNode(item);
    Seal();
    EXPECT_EQ(FailingCheck(), 0);
}

// The seal tells how far it is from 0 to the whole, each percentage once however many records it hashes; computing
// the hash for an upgrade tells nothing. Neither changes the hash.
TEST_F(IntegrityTest, TheSealReportsItsProgressAboutOncePerPercentFromZeroToTheWhole)
{
    WriteSampleCase();
    auto* many = GridPlugin::CreateGrid(folder_, u"Many");
    GridPlugin::SetCaptions(many, { u"Name", u"Age" });
    for (int row = 0; row < 600; ++row)
        GridPlugin::AddRow(many, { GridPlugin::Text(u"Anna"), GridPlugin::Int(row) }, row);
    GridPlugin::EndRows(many);
    std::vector<int> sealProgress;
    std::vector<int> validationProgress;
    QObject::connect(database_.get(), &Model::DatabaseModel::signalSealProgress,
        [&sealProgress](int percent) { sealProgress.push_back(percent); });
    QObject::connect(database_.get(), &Model::DatabaseModel::signalOnChangeValidationProgress,
        [&validationProgress](int percent) { validationProgress.push_back(percent); });
    const QString hash = database_->CalculateGlobalDatabaseHash();
    EXPECT_TRUE(sealProgress.empty());
    Seal();
    EXPECT_TRUE(validationProgress.empty());
    ASSERT_GE(Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM DATAS")).toInt(), 1200);
    ASSERT_GE(sealProgress.size(), 2u);
    EXPECT_LE(sealProgress.size(), 101u);
    EXPECT_EQ(sealProgress.front(), 0);
    EXPECT_EQ(sealProgress.back(), 100);
    EXPECT_TRUE(std::adjacent_find(sealProgress.begin(), sealProgress.end(), std::greater_equal<int>()) == sealProgress.end());
    EXPECT_EQ(database_->CalculateGlobalDatabaseHash(), hash);
    EXPECT_EQ(FailingCheck(), 0);
}

// The checks stop between rows once cancel is set; the cancelled step writes no verdict.
TEST_F(IntegrityTest, CancelDuringTheBinaryCheckStopsItWithoutAVerdict)
{
    WriteSampleCase();
    Seal();
    std::atomic_bool ok(true);
    std::atomic_bool cancel(false);
    std::vector<int> progress;
    QObject::connect(database_.get(), &Model::DatabaseModel::signalOnChangeValidationProgress, [&](int value) {
        progress.push_back(value);
        if (value > 20)
            cancel = true;
    });
    database_->ValidateGlobalHash(&ok, &cancel);
    ASSERT_TRUE(ok);
    ASSERT_FALSE(cancel);
    database_->ValidateBinaries(&ok, &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ok);
    // One binary of three was checked.
    ASSERT_FALSE(progress.empty());
    EXPECT_LT(progress.back(), 60);
    const size_t reported = progress.size();
    database_->ValidateTables(&ok, &cancel);
    EXPECT_EQ(progress.size(), reported);
    EXPECT_TRUE(ok);
}

} // namespace
