#include "model/validate/CaseValidator.h"
#include "tests/model/IntegrityFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <functional>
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

namespace {

// Overwrites the data of every record that the table's data pages in the case file hold, past the record
// headers, with run-length codes that expand beyond any record: the engine can no longer read one of them.
// The number of records damaged.
int DamageRecords(const QString& caseFile, int relationId)
{
    constexpr int PageSize = 16384;
    constexpr char DataPage = 5;
    constexpr int RelationOffset = 20;
    constexpr int CountOffset = 22;
    constexpr int SlotsOffset = 24;
    constexpr int RecordDataOffset = 13;
    QFile file(caseFile);
    if (!file.open(QIODevice::ReadWrite))
        return 0;
    QByteArray bytes = file.readAll();
    const auto number = [&](int at) {
        return static_cast<int>(static_cast<uint8_t>(bytes[at])) | static_cast<int>(static_cast<uint8_t>(bytes[at + 1])) << 8;
    };
    int damaged = 0;
    for (int page = 0; page + PageSize <= bytes.size(); page += PageSize) {
        if (bytes[page] != DataPage || number(page + RelationOffset) != relationId)
            continue;
        for (int slot = 0; slot < number(page + CountOffset); ++slot) {
            const int offset = number(page + SlotsOffset + slot * 4);
            const int length = number(page + SlotsOffset + slot * 4 + 2);
            if (offset == 0 || length <= RecordDataOffset)
                continue;
            for (int at = RecordDataOffset; at < length; ++at)
                bytes[page + offset + at] = static_cast<char>(0x80);
            ++damaged;
        }
    }
    file.seek(0);
    file.write(bytes);
    return damaged;
}

} // namespace

// A record of a table that no hash covers, damaged so that the engine cannot read it, makes the case
// corrupted, as an undecipherable value does.
TEST_F(CaseValidatorTest, UnreadableRecordOfAnUnhashedTableReportsACorruptedCase)
{
    WriteSampleCase();
    database_->AddInternalInfo(static_cast<int>(root_->GetID()), 3);
    Seal();
    const QString sealed = CasePath();
    const char* const tables[] = { "PROPERTIES", "PROPERTY_CELLS", "INTERNALINFO", "COLUMNS" };
    std::vector<std::pair<const char*, int>> relations;
    for (const char* table : tables)
        relations.emplace_back(table,
            Scalar(*database_, QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                { QString::fromLatin1(table) })
                .toInt());
    database_->Close();
    for (const auto& relation : relations) {
        SCOPED_TRACE(relation.first);
        const QString damaged = CasePath(QStringLiteral("damaged-%1.kr").arg(QString::fromLatin1(relation.first)));
        ASSERT_TRUE(QFile::copy(sealed, damaged));
        ASSERT_GT(DamageRecords(damaged, relation.second), 0);
        ASSERT_TRUE(database_->Open(damaged, 9));
        EXPECT_EQ(RunValidator().outcomes, (Outcomes { "corrupted", "close" }));
        database_->Close();
    }
    // The same case undamaged is good.
    ASSERT_TRUE(database_->Open(sealed, 9));
    EXPECT_EQ(RunValidator().outcomes, Outcomes { "good" });
}

// Every stored value has bytes, so a property cell whose value is gone cannot be read back: the case is corrupted.
// A caption the plug-in gave without bytes is stored as the empty text and so passes.
TEST_F(CaseValidatorTest, PropertyCellWithoutItsValueReportsACorruptedCase)
{
    WriteSampleCase();
    const PluginManager::CaptionData noBytes {};
    ASSERT_EQ(emptyGrid_->SetCaptions(emptyGrid_->Node.UserData, &noBytes, 1), 1);
    Seal();
    ASSERT_EQ(RunValidator().outcomes, Outcomes { "good" });
    // The caption of the sample grid's first column is a property cell.
    const int cell = Scalar(*database_,
        QStringLiteral("SELECT FIRST 1 ID_PROPERTY_CELL FROM \"COLUMNS\" WHERE ID_GRID = ? ORDER BY SEQUENCE_NUMBER"),
        { GridId(grid_) })
                         .toInt();
    const int data = Scalar(*database_, QStringLiteral("SELECT ID_DATA FROM PROPERTY_CELLS WHERE ID = ?"), { cell }).toInt();
    const QByteArray value = StoredData(data);
    // A flipped byte on disk passes no constraint.
    Execute(*database_, QStringLiteral("ALTER TABLE PROPERTY_CELLS DROP CONSTRAINT FK_PROPERTY_CELLS_1"));
    const int noRow = Scalar(*database_, QStringLiteral("SELECT MAX(ID) + 1000 FROM DATAS")).toInt();
    struct Loss {
        const char* name;
        std::function<void()> lose;
        std::function<void()> undo;
    };
    const Loss losses[] = {
        { "value cell pointing at no value row",
            [&] { Execute(*database_, QStringLiteral("UPDATE PROPERTY_CELLS SET ID_DATA = ? WHERE ID = ?"), { noRow, cell }); },
            [&] { Execute(*database_, QStringLiteral("UPDATE PROPERTY_CELLS SET ID_DATA = ? WHERE ID = ?"), { data, cell }); } },
        { "value row without bytes", [&] { Execute(*database_, QStringLiteral("UPDATE DATAS SET DATA = NULL WHERE ID = ?"), { data }); },
            [&] { SetStoredData(data, value); } },
    };
    for (const Loss& loss : losses) {
        SCOPED_TRACE(loss.name);
        loss.lose();
        EXPECT_EQ(RunValidator().outcomes, (Outcomes { "corrupted", "close" }));
        loss.undo();
        EXPECT_EQ(RunValidator().outcomes, Outcomes { "good" });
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
