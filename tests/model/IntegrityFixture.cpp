/*
 * Builds a case through the plug-in callbacks, then lets a test seal it, alter its stored rows by
 * SQL and see which check notices. WriteSampleCase comes first, since the grid and binary pointers
 * are null until it has run. FailingCheck calls the database's checks directly, while RunValidator
 * records the signals of the validator thread. The ID helpers turn positions into DATAS IDs, which
 * StoredData and SetStoredData take.
 */
#include "tests/model/IntegrityFixture.h"

#include "model/tree/INodeWrapper.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/support/TestApplication.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QSqlQuery>

#include <atomic>

void IntegrityFixture::SetUp()
{
    TestApplication();
    BinaryFixture::SetUp();
}

void IntegrityFixture::WriteSampleCase()
{
    small_ = CreateBinary(u"small.bin");
    WriteFile(small_, RandomBytes(SmallSize, 1));
    exact_ = CreateBinary(u"exact.bin");
    WriteFile(exact_, RandomBytes(ExactSize, 2));
    large_ = CreateBinary(u"large.bin");
    WriteFile(large_, RandomBytes(LargeSize, 3), 300 * 1000);

    grid_ = GridPlugin::CreateGrid(folder_, u"Contacts");
    GridPlugin::SetCaptions(grid_, { u"Name", u"Age" });
    const std::vector<GridPlugin::Row> rows { { GridPlugin::Text(u"Anna"), GridPlugin::Int(31) },
        { GridPlugin::Text(u"Bert"), GridPlugin::Int(45) }, { GridPlugin::Text(u"Carla"), GridPlugin::Int(27) } };
    for (size_t index = 0; index < rows.size(); ++index)
        GridPlugin::AddRow(grid_, rows[index], static_cast<int>(index));
    GridPlugin::EndRows(grid_);

    // Captions but no rows and no EndRows: this grid gets no hash, and a sealed case must still be
    // good with it.
    emptyGrid_ = GridPlugin::CreateGrid(folder_, u"Nothing");
    GridPlugin::SetCaptions(emptyGrid_, { u"Column" });
}

void IntegrityFixture::Seal()
{
    EXPECT_EQ(database_->Seal(), QString());
}

int IntegrityFixture::FailingCheck()
{
    // The checks run in order and stop at the first failure, so an alteration that breaks two of
    // them reports the lower number. A test aiming at check 2 must keep the global hash valid, by
    // sealing again if need be.
    std::atomic_bool ok(true);
    std::atomic_bool cancel(false);
    database_->ValidateGlobalHash(&ok, &cancel);
    if (!ok)
        return 1;
    database_->ValidateBinaries(&ok, &cancel);
    if (!ok)
        return 2;
    database_->ValidateTables(&ok, &cancel);
    return ok ? 0 : 3;
}

IntegrityFixture::RunRecord IntegrityFixture::RunValidator(const std::function<void(Validator::CaseValidator&)>& prepare)
{
    RunRecord record;
    // The lambdas are connected without a context object, so each runs on the thread that emits,
    // and the lock guards the record. Both are declared before the validator and so outlive it.
    QMutex lock;
    auto note = [&](const char* outcome) {
        QMutexLocker locker(&lock);
        record.outcomes.emplace_back(outcome);
    };
    Validator::CaseValidator validator(nullptr, Loader::Instance());
    EXPECT_TRUE(validator.SetModel(database_.get()));
    QObject::connect(&validator, &Validator::CaseValidator::signalGoodHash, [&] { note("good"); });
    QObject::connect(&validator, &Validator::CaseValidator::signalBadHash, [&] { note("bad"); });
    QObject::connect(&validator, &Validator::CaseValidator::signalCaseCorrupted, [&] { note("corrupted"); });
    QObject::connect(&validator, &Validator::CaseValidator::signalCloseCaseWithoutSave, [&] { note("close"); });
    QObject::connect(&validator, &Validator::CaseValidator::signalSetProgress, [&](int progress) {
        QMutexLocker locker(&lock);
        record.progress.push_back(progress);
    });
    // Runs after the connections and before the start, so nothing the hook sets off goes
    // unrecorded.
    if (prepare)
        prepare(validator);
    validator.start();
    validator.WaitForEnd();
    // Progress re-emitted on this thread may still be queued.
    QCoreApplication::processEvents();
    return record;
}

int IntegrityFixture::GridId(PluginManager::GridCallbacks* grid) const
{
    return static_cast<int>(static_cast<Model::INodeWrapper*>(grid->Node.UserData)->GetID());
}

int IntegrityFixture::CellDataId(int row, int column, PluginManager::GridCallbacks* grid)
{
    // Finds the row's ID by position, then skips to the cell in column order: (1, 0) is Bert's
    // name in the sample grid.
    QList<uint32_t> rows;
    database_->GridReads().GetRowsForGrid(GridId(grid ? grid : grid_), rows, nullptr);
    return Scalar(*database_,
        QStringLiteral("SELECT CELLS.ID_DATA FROM CELLS JOIN \"COLUMNS\" ON CELLS.ID_COLUMN = \"COLUMNS\".ID"
                       " WHERE CELLS.ID_ROW = ? ORDER BY \"COLUMNS\".SEQUENCE_NUMBER OFFSET ? ROWS FETCH NEXT 1 ROW ONLY"),
        { rows.at(row), column })
        .toInt();
}

QByteArray IntegrityFixture::StoredData(int dataId)
{
    return Scalar(*database_, QStringLiteral("SELECT DATA FROM DATAS WHERE ID = ?"), { dataId }).toByteArray();
}

void IntegrityFixture::SetStoredData(int dataId, const QByteArray& data)
{
    // The global hash leaves out the DATA column, so a change here shows in check 2 or 3, not in
    // check 1.
    Execute(*database_, QStringLiteral("UPDATE DATAS SET DATA = ? WHERE ID = ?"), { data, dataId });
}

int IntegrityFixture::ChunkDataId(int binaryId, int chunk)
{
    return Scalar(*database_,
        QStringLiteral("SELECT ID FROM DATAS WHERE ID_BINARY = ? ORDER BY SEQUENCE_NUMBER OFFSET ? ROWS FETCH NEXT 1 ROW ONLY"),
        { binaryId, chunk })
        .toInt();
}
