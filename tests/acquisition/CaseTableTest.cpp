// The table entries that reach the open case: the free-space question asked about the case's disk.

#include "acquisition/AcquisitionHandler.h"
#include "tests/acquisition/support/RelayManager.h"
#include "tests/acquisition/support/ScriptedView.h"
#include "tests/model/CaseFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class CaseTableTest : public CaseFixture {
protected:
    void SetUp() override
    {
        CaseFixture::SetUp();
        handler_->SetManager(&manager_);
    }
    void TearDown() override
    {
        handler_->SetManager(nullptr);
        handler_->SetModel(nullptr);
        CaseFixture::TearDown();
    }

    int32_t OnWorker(const std::function<int32_t()>& entry)
    {
        int32_t answer = -1;
        RunOnWorker([&] { answer = entry(); });
        return answer;
    }

    std::shared_ptr<Acquisition::AcquisitionHandler> handler_ = Acquisition::AcquisitionHandler::Instance();
    const PluginManager::SessionCallbacks* table_ = handler_->GetTable();
    ScriptedView view_;
    RelayManager manager_ { &view_ };
};

} // namespace

TEST_F(CaseTableTest, FreeSpaceIsAnsweredByTheViewForTheCasesDisk)
{
    const QString path = CasePath();
    auto database = CreateOpenCase(path);
    handler_->SetModel(database.get());

    view_.AnswerFreeSpace(0);
    EXPECT_EQ(OnWorker([&] { return table_->Common.OnCheckFreeSpace(1000); }), 0);
    EXPECT_EQ(OnWorker([&] { return table_->Common.OnCheckFreeSpace(1000); }), 1);
    EXPECT_EQ(OnWorker([&] { return table_->Common.OnCheckFreeSpace(INT64_MAX); }), 0);
    EXPECT_EQ(view_.Calls(),
        (QStringList { "free 1000 " + path, "free 1000 " + path, QStringLiteral("free %1 ").arg(INT64_MAX) + path }));
    EXPECT_TRUE(view_.AllCallsOnOwnThread());
}

TEST_F(CaseTableTest, AFailedFreeSpaceQuestionAnswersEnough)
{
    auto database = CreateOpenCase(CasePath());
    handler_->SetModel(database.get());
    manager_.SetFailing(true);
    EXPECT_EQ(table_->Common.OnCheckFreeSpace(INT64_MAX), 1);
    manager_.SetFailing(false);
    handler_->SetModel(nullptr);
    EXPECT_EQ(table_->Common.OnCheckFreeSpace(INT64_MAX), 1);
    EXPECT_TRUE(view_.Calls().isEmpty());
    size_t failures = 0;
    for (const auto& line : LogLines())
        failures += line.find("Error OnCheckFreeSpace failed") != std::string::npos ? 1 : 0;
    EXPECT_EQ(failures, 2u);
}
