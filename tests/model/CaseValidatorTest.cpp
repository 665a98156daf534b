#include "model/validate/CaseValidator.h"
#include "model/CaseCorruptedException.h"
#include "tests/model/IntegrityFixture.h"
#include "tests/support/RecordDamage.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Outcomes = std::vector<std::string>;
using CaseValidatorTest = IntegrityFixture;

TEST_F(CaseValidatorTest, CaseWithNothingStoredIsGood)
{
    // The fixture's case holds a root item already; this one holds nothing.
    database_ = OpenEmptyCase(CasePath(QStringLiteral("fresh.kr")));
    const RunRecord record = RunValidator();
    EXPECT_EQ(record.outcomes, Outcomes { "good" });
}

// A case without items and case information is good at once only while it carries no seal; a sealed one
// answers to its seal, so that a case emptied after sealing is bad.
TEST_F(CaseValidatorTest, SealedCaseWithoutItemsAnswersToItsSeal)
{
    WriteSampleCase();
    Seal();
    const QString sealed = CasePath();
    database_->Close();
    struct Emptied {
        const char* name;
        std::vector<const char*> statements;
        Outcomes outcomes;
    };
    const Emptied cases[] = {
        { "every item deleted", { "DELETE FROM KRITEMS" }, { "bad" } },
        { "every item and stored value deleted", { "DELETE FROM KRITEMS", "DELETE FROM DATAS" }, { "bad" } },
    };
    int copy = 0;
    for (const Emptied& emptied : cases) {
        SCOPED_TRACE(emptied.name);
        const QString path = CasePath(QStringLiteral("emptied-%1.kr").arg(++copy));
        ASSERT_TRUE(QFile::copy(sealed, path));
        ASSERT_TRUE(database_->Open(path, 9));
        for (const char* statement : emptied.statements)
            Execute(*database_, QString::fromLatin1(statement));
        ASSERT_TRUE(database_->IsEmpty());
        EXPECT_EQ(RunValidator().outcomes, emptied.outcomes);
        database_->Close();
    }
    // Sealed while it held nothing, it still holds what its seal covers.
    database_ = OpenEmptyCase(CasePath(QStringLiteral("sealed-empty.kr")));
    Seal();
    EXPECT_EQ(RunValidator().outcomes, Outcomes { "good" });
}

TEST_F(CaseValidatorTest, UnsealedCaseIsBadAndSealedCaseIsGood)
{
    WriteSampleCase();
    RunRecord record = RunValidator();
    EXPECT_EQ(record.outcomes, Outcomes { "bad" });

    Seal();
    record = RunValidator();
    EXPECT_EQ(record.outcomes, Outcomes { "good" });
    // Progress starts at 0, passes through the stages in order and ends at 100.
    ASSERT_GE(record.progress.size(), 3u);
    EXPECT_EQ(record.progress.front(), 0);
    EXPECT_EQ(record.progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(record.progress.begin(), record.progress.end())) << ::testing::PrintToString(record.progress);
    EXPECT_NE(std::find_if(record.progress.begin(), record.progress.end(), [](int value) { return value > 20 && value < 60; }),
        record.progress.end());
}

TEST_F(CaseValidatorTest, CancelledRunHasNoOutcomeAndTheNextRunStartsAfresh)
{
    WriteSampleCase();
    Seal();
    Validator::CaseValidator* running = nullptr;
    const RunRecord cancelled = RunValidator([&](Validator::CaseValidator& validator) {
        running = &validator;
        // Cancelled as the run starts, from the run's own thread, before the first check.
        QObject::connect(&validator, &Validator::CaseValidator::signalSetProgress, [&](int progress) {
            if (progress == 0)
                running->slotOnCancelValidate();
        });
    });
    EXPECT_TRUE(cancelled.outcomes.empty());
    EXPECT_EQ(cancelled.progress, (std::vector<int> { 0, 100 }));

    EXPECT_EQ(RunValidator().outcomes, Outcomes { "good" });
}

// Handing over a case again replaces its connections, also when the earlier case object is gone.
TEST_F(CaseValidatorTest, SetModelAgainKeepsOneConnectionPerCase)
{
    WriteSampleCase();
    Seal();
    const size_t reports = RunValidator().progress.size();
    const RunRecord again = RunValidator([&](Validator::CaseValidator& validator) {
        auto gone = std::make_unique<Model::DatabaseModel>(nullptr);
        EXPECT_TRUE(validator.SetModel(gone.get()));
        gone.reset();
        EXPECT_TRUE(validator.SetModel(database_.get()));
        EXPECT_TRUE(validator.SetModel(database_.get()));
    });
    EXPECT_EQ(again.outcomes, Outcomes { "good" });
    EXPECT_EQ(again.progress.size(), reports);
}

// A value that cannot be deciphered: the message first, which the run waits for on this thread, then
// the request to close the case. Waiting for the run here must not block that message.
TEST_F(CaseValidatorTest, UndecipherableValueReportsACorruptedCaseWithoutDeadlock)
{
    WriteSampleCase();
    Seal();
    const int cell = CellDataId(2, 0);
    const QByteArray stored = StoredData(cell);
    ASSERT_GE(stored.size(), 16);
    SetStoredData(cell, stored.left(stored.size() - 1));

    QObject receiver;
    bool messageShown = false;
    const RunRecord record = RunValidator([&](Validator::CaseValidator& validator) {
        QObject::connect(
            &validator, &Validator::CaseValidator::signalCaseCorrupted, &receiver,
            [&] { messageShown = QThread::currentThread() == receiver.thread(); }, Qt::BlockingQueuedConnection);
    });
    EXPECT_TRUE(messageShown);
    EXPECT_EQ(record.outcomes, (Outcomes { "corrupted", "close" }));
    // No final progress after a corrupted case.
    ASSERT_FALSE(record.progress.empty());
    EXPECT_NE(record.progress.back(), 100);
}

// A record that the engine cannot read makes the case corrupted, as an undecipherable value does, whichever table
// holds it: the tables that no hash covers, and those the checks walk. Each check on its own says so too (a read that
// ends on an error is no end of the table, which would leave every grid, file or item after it unchecked).
TEST_F(CaseValidatorTest, UnreadableRecordReportsACorruptedCase)
{
    WriteSampleCase();
    database_->AddInternalInfo(static_cast<int>(root_->GetID()), 3);
    Seal();
    const QString sealed = CasePath();
    using Check = void (Model::DatabaseModel::*)(std::atomic_bool*, std::atomic_bool*);
    struct Damage {
        const char* table;
        // The check that reads the table first, or none for the tables that only the unhashed records' read walks.
        Check check;
    };
    const Damage damages[] = { { "PROPERTIES", nullptr }, { "PROPERTY_CELLS", nullptr }, { "INTERNALINFO", nullptr },
        { "COLUMNS", nullptr }, { "GRIDS", &Model::DatabaseModel::ValidateTables },
        { "ROWS", &Model::DatabaseModel::ValidateTables }, { "CELLS", &Model::DatabaseModel::ValidateTables },
        { "KRITEMS", &Model::DatabaseModel::ValidateGlobalHash }, { "BINARIES", &Model::DatabaseModel::ValidateBinaries },
        { "DATAS", &Model::DatabaseModel::ValidateBinaries }, { "HASH", &Model::DatabaseModel::ValidateGlobalHash } };
    std::vector<int> relations;
    for (const Damage& damage : damages)
        relations.push_back(
            Scalar(*database_, QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                { QString::fromLatin1(damage.table) })
                .toInt());
    database_->Close();
    const auto damagedCopy = [&](size_t index, const char* use) {
        const QString path
            = CasePath(QStringLiteral("damaged-%1-%2.kr").arg(QLatin1String(damages[index].table), QLatin1String(use)));
        EXPECT_TRUE(QFile::copy(sealed, path));
        EXPECT_GT(DamageRecords(path, relations[index]), 0);
        return path;
    };
    for (size_t index = 0; index < std::size(damages); ++index) {
        SCOPED_TRACE(damages[index].table);
        if (damages[index].check) {
            ASSERT_TRUE(database_->Open(damagedCopy(index, "check"), 9));
            std::atomic_bool ok(true);
            std::atomic_bool cancel(false);
            EXPECT_THROW((database_.get()->*damages[index].check)(&ok, &cancel), Model::Utils::CaseCorruptedException);
            database_->Close();
        }
        ASSERT_TRUE(database_->Open(damagedCopy(index, "run"), 9));
        EXPECT_EQ(RunValidator().outcomes, (Outcomes { "corrupted", "close" }));
        database_->Close();
    }
    // The same case undamaged is good.
    ASSERT_TRUE(database_->Open(sealed, 9));
    EXPECT_EQ(RunValidator().outcomes, Outcomes { "good" });
}

// Every stored value has bytes, so a property cell whose value is gone, or has none, cannot be read back: the case is
// corrupted. A caption the plug-in gave without bytes is stored as the empty text and so passes.
TEST_F(CaseValidatorTest, PropertyCellWithoutItsValueReportsACorruptedCase)
{
    WriteSampleCase();
    const PluginManager::CaptionData noBytes {};
    ASSERT_EQ(emptyGrid_->SetCaptions(emptyGrid_->Node.UserData, &noBytes, 1), 1);
    const PluginManager::PropertyData property { u"IMEI", u"490154203237518" };
    const int propertyId = database_->AddPropertiesItems(static_cast<int>(root_->GetID()), &property, 1);
    Seal();
    ASSERT_EQ(RunValidator().outcomes, Outcomes { "good" });
    const auto valueOf = [&](int cell) {
        return Scalar(*database_, QStringLiteral("SELECT ID_DATA FROM PROPERTY_CELLS WHERE ID = ?"), { cell }).toInt();
    };
    // The caption of the sample grid's first column is a property cell, as are a property's name and value.
    const int caption = Scalar(*database_,
        QStringLiteral("SELECT FIRST 1 ID_PROPERTY_CELL FROM \"COLUMNS\" WHERE ID_GRID = ? ORDER BY SEQUENCE_NUMBER"),
        { GridId(grid_) })
                            .toInt();
    const auto propertyCell = [&](const char* column) {
        return Scalar(
            *database_, QStringLiteral("SELECT %1 FROM PROPERTIES WHERE ID = ?").arg(QLatin1String(column)), { propertyId })
            .toInt();
    };
    const int data = valueOf(caption);
    // A flipped byte on disk passes no constraint.
    Execute(*database_, QStringLiteral("ALTER TABLE PROPERTY_CELLS DROP CONSTRAINT FK_PROPERTY_CELLS_1"));
    const int noRow = Scalar(*database_, QStringLiteral("SELECT MAX(ID) + 1000 FROM DATAS")).toInt();
    struct Loss {
        std::string name;
        std::function<void()> lose;
        std::function<void()> undo;
    };
    std::vector<Loss> losses {
        { "value cell pointing at no value row",
            [&] {
                Execute(*database_, QStringLiteral("UPDATE PROPERTY_CELLS SET ID_DATA = ? WHERE ID = ?"), { noRow, caption });
            },
            [&] {
                Execute(*database_, QStringLiteral("UPDATE PROPERTY_CELLS SET ID_DATA = ? WHERE ID = ?"), { data, caption });
            } },
    };
    const std::pair<const char*, int> values[]
        = { { "caption", data }, { "property name", valueOf(propertyCell("ID_CELL_NAME")) },
              { "property value", valueOf(propertyCell("ID_CELL_VALUE")) } };
    for (const auto& value : values) {
        const int id = value.second;
        const QByteArray stored = StoredData(id);
        const auto restore = [this, id, stored] { SetStoredData(id, stored); };
        losses.push_back({ std::string(value.first) + " row without its value",
            [this, id] { Execute(*database_, QStringLiteral("UPDATE DATAS SET DATA = NULL WHERE ID = ?"), { id }); }, restore });
        losses.push_back({ std::string(value.first) + " row with a value of no bytes",
            [this, id] { Execute(*database_, QStringLiteral("UPDATE DATAS SET DATA = x'' WHERE ID = ?"), { id }); }, restore });
    }
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        loss.lose();
        EXPECT_EQ(RunValidator().outcomes, (Outcomes { "corrupted", "close" }));
        loss.undo();
        EXPECT_EQ(RunValidator().outcomes, Outcomes { "good" });
    }
}

// Which grid a column belongs to, and which item a grid belongs to, no hash covers: the links between them, the rows
// and the cells tell a moved column or grid, so that the examiner never sees one grid's column under another.
TEST_F(CaseValidatorTest, ColumnOrGridMovedElsewhereReportsACorruptedCase)
{
    WriteSampleCase();
    Seal();
    const int grid = GridId(grid_);
    const int emptyGrid = GridId(emptyGrid_);
    const auto firstColumn = [&](int gridId) {
        return Scalar(*database_, QStringLiteral("SELECT FIRST 1 ID FROM \"COLUMNS\" WHERE ID_GRID = ? ORDER BY SEQUENCE_NUMBER"),
            { gridId })
            .toInt();
    };
    const auto itemOf = [&](int gridId) {
        return Scalar(*database_, QStringLiteral("SELECT ID_KRITEM FROM GRIDS WHERE ID = ?"), { gridId }).toInt();
    };
    const int column = firstColumn(grid);
    const int emptyColumn = firstColumn(emptyGrid);
    const int gridItem = itemOf(grid);
    const int folderItem = Scalar(*database_, QStringLiteral("SELECT ID_PARENT FROM KRITEMS WHERE ID = ?"), { gridItem }).toInt();
    const int noGrid = Scalar(*database_, QStringLiteral("SELECT MAX(ID) + 1000 FROM GRIDS")).toInt();
    // A flipped bit on disk passes no constraint.
    Execute(*database_, QStringLiteral("ALTER TABLE \"COLUMNS\" DROP CONSTRAINT FK_COLUMNS_1"));
    const auto setColumnGrid = [&](int columnId, const QString& gridValue) {
        Execute(*database_, QStringLiteral("UPDATE \"COLUMNS\" SET ID_GRID = %1 WHERE ID = ?").arg(gridValue), { columnId });
    };
    const auto setGridItem = [&](int gridId, int itemId) {
        Execute(*database_, QStringLiteral("UPDATE GRIDS SET ID_KRITEM = ? WHERE ID = ?"), { itemId, gridId });
    };
    struct Move {
        const char* name;
        std::function<void()> move;
        std::function<void()> undo;
    };
    const Move moves[] = {
        { "column of a grid with rows moved to another grid", [&] { setColumnGrid(column, QString::number(emptyGrid)); },
            [&] { setColumnGrid(column, QString::number(grid)); } },
        { "column of a grid without rows moved to a grid with rows", [&] { setColumnGrid(emptyColumn, QString::number(grid)); },
            [&] { setColumnGrid(emptyColumn, QString::number(emptyGrid)); } },
        { "column moved to no grid", [&] { setColumnGrid(emptyColumn, QString::number(noGrid)); },
            [&] { setColumnGrid(emptyColumn, QString::number(emptyGrid)); } },
        { "bit of a column's grid flipped", [&] { setColumnGrid(column, QStringLiteral("BIN_XOR(ID_GRID, 64)")); },
            [&] { setColumnGrid(column, QString::number(grid)); } },
        { "grid moved under its folder", [&] { setGridItem(grid, folderItem); }, [&] { setGridItem(grid, gridItem); } },
        { "grid moved under another grid's item", [&] { setGridItem(grid, itemOf(emptyGrid)); },
            [&] { setGridItem(grid, gridItem); } },
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        move.move();
        EXPECT_EQ(RunValidator().outcomes, (Outcomes { "corrupted", "close" }));
        move.undo();
        EXPECT_EQ(RunValidator().outcomes, Outcomes { "good" });
    }
}

// A grid's rows are numbered 1, 2, ... and each counts once in the grid's item, a count under the seal: rows renumbered,
// or a grid emptied or deleted after sealing, make the case corrupted, although no hash covers the numbers, and a grid
// without rows or hash passes its own check.
TEST_F(CaseValidatorTest, RowsRenumberedOrAGridEmptiedAfterSealingReportACorruptedCase)
{
    WriteSampleCase();
    Seal();
    const QString sealed = CasePath();
    const int grid = GridId(grid_);
    database_->Close();
    struct Change {
        const char* name;
        std::vector<QString> statements;
    };
    const QString gridValue = QString::number(grid);
    const Change changes[] = {
        { "second row numbered a billion, the order kept",
            { QStringLiteral("UPDATE \"ROWS\" SET SEQUENCE_NUMBER = 1000000000 WHERE ID_GRID = %1 AND SEQUENCE_NUMBER = 3")
                    .arg(gridValue),
                QStringLiteral("UPDATE \"ROWS\" SET SEQUENCE_NUMBER = 1000000 WHERE ID_GRID = %1 AND SEQUENCE_NUMBER = 2")
                    .arg(gridValue) } },
        { "rows renumbered from 5, the order kept",
            { QStringLiteral("UPDATE \"ROWS\" SET SEQUENCE_NUMBER = SEQUENCE_NUMBER + 4 WHERE ID_GRID = %1").arg(gridValue) } },
        { "a row numbered as the next one",
            { QStringLiteral("UPDATE \"ROWS\" SET SEQUENCE_NUMBER = 3 WHERE ID_GRID = %1 AND SEQUENCE_NUMBER = 2")
                    .arg(gridValue) } },
        { "rows and cells deleted, the grid's hash emptied",
            { QStringLiteral("DELETE FROM \"ROWS\" WHERE ID_GRID = %1").arg(gridValue),
                QStringLiteral("UPDATE GRIDS SET \"HASH\" = NULL WHERE ID = %1").arg(gridValue) } },
        { "the grid deleted whole", { QStringLiteral("DELETE FROM GRIDS WHERE ID = %1").arg(gridValue) } },
    };
    int copy = 0;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const QString path = CasePath(QStringLiteral("changed-%1.kr").arg(++copy));
        ASSERT_TRUE(QFile::copy(sealed, path));
        ASSERT_TRUE(database_->Open(path, 9));
        for (const QString& statement : change.statements)
            Execute(*database_, statement);
        EXPECT_EQ(RunValidator().outcomes, (Outcomes { "corrupted", "close" }));
        database_->Close();
    }
}

// The global hash reads a null number as 0, so a null where the case always holds a number (a flipped null flag, a
// field emptied by hand) makes the case corrupted instead of passing as the 0 it replaced.
TEST_F(CaseValidatorTest, NullWhereTheCaseAlwaysHoldsANumberReportsACorruptedCase)
{
    WriteSampleCase();
    Seal();
    const QString sealed = CasePath();
    const int cell = CellDataId(0, 0);
    database_->Close();
    struct Null {
        const char* table;
        const char* column;
        QString row;
    };
    const Null nulls[] = {
        { "KRITEMS", "CHECK_STATE", QStringLiteral("ID = (SELECT MIN(ID) FROM KRITEMS)") },
        { "KRITEMS", "PRIVATE_ITEMS", QStringLiteral("ID = (SELECT MAX(ID) FROM KRITEMS)") },
        { "DATAS", "SEQUENCE_NUMBER", QStringLiteral("ID = %1").arg(cell) },
        { "BINARIES", "ID_KRITEM", QStringLiteral("ID = (SELECT MIN(ID) FROM BINARIES)") },
    };
    int copy = 0;
    for (const Null& null : nulls) {
        SCOPED_TRACE(std::string(null.table) + "." + null.column);
        const QString path = CasePath(QStringLiteral("null-%1.kr").arg(++copy));
        ASSERT_TRUE(QFile::copy(sealed, path));
        ASSERT_TRUE(database_->Open(path, 9));
        const QString table = QString::fromLatin1(null.table);
        QSqlQuery keys = Execute(*database_,
            QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = ?"
                           " AND RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"),
            { table });
        QStringList names;
        while (keys.next())
            names.append(keys.value(0).toString());
        keys.finish();
        for (const QString& name : names)
            Execute(*database_, QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, name));
        Execute(
            *database_, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP NOT NULL").arg(table, QLatin1String(null.column)));
        Execute(*database_, QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3").arg(table, QLatin1String(null.column), null.row));
        EXPECT_EQ(RunValidator().outcomes, (Outcomes { "corrupted", "close" }));
        database_->Close();
    }
}

TEST_F(CaseValidatorTest, FailedStatementEndsTheRunAsBad)
{
    WriteSampleCase();
    Seal();
    // The global hash cannot be read back from a case that has no such table.
    Execute(*database_, QStringLiteral("DROP PROCEDURE GET_DATABASE_HASH"));
    EXPECT_EQ(RunValidator().outcomes, Outcomes { "bad" });
    EXPECT_TRUE(LogHas("Model::CaseValidatorWrapper::ValidateGlobalHash ERROR = "));
}

} // namespace
