// The table entries that reach the open case: the root node, the plug-in identifier of the root item and the
// free-space question asked about the case's disk.

#include "acquisition/AcquisitionHandler.h"
#include "acquisition/ImportHandler.h"
#include "model/tree/FolderWrapper.h"
#include "pluginmanager/contract/InternalInfo.h"
#include "tests/acquisition/support/HandlerCaseFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class CaseTableTest : public HandlerCaseFixture {
protected:
    // Brings the answer of a table entry back from the worker. The lambda writes to a local
    // variable, so RunOnWorker has to return after the entry has finished. The start value of -1
    // keeps an entry that never ran from passing for a 0 or a 1.
    int32_t OnWorker(const std::function<int32_t()>& entry)
    {
        int32_t answer = -1;
        RunOnWorker([&] { answer = entry(); });
        return answer;
    }

    // Counts lines that contain the text, so a line holding it twice counts once.
    size_t LogCount(const std::string& text) const
    {
        const auto lines = LogLines();
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    // The base class is constructed before this initialiser runs, so handler_ can be used here.
    // The table is fetched before a test sets a case, and the same pointer serves after each
    // SetModel.
    const PluginManager::SessionCallbacks* table_ = handler_->GetTable();
};

} // namespace

TEST_F(CaseTableTest, FreeSpaceIsAnsweredByTheViewForTheCasesDisk)
{
    const QString path = CasePath();
    auto database = OpenEmptyCase(path);
    handler_->SetModel(database.get());

    // The scripted refusal covers one question. After it the amount decides: 1000 bytes get 1,
    // INT64_MAX gets 0.
    view_.AnswerFreeSpace(0);
    EXPECT_EQ(OnWorker([&] { return table_->Common.OnCheckFreeSpace(1000); }), 0);
    EXPECT_EQ(OnWorker([&] { return table_->Common.OnCheckFreeSpace(1000); }), 1);
    EXPECT_EQ(OnWorker([&] { return table_->Common.OnCheckFreeSpace(INT64_MAX); }), 0);
    EXPECT_EQ(view_.Calls(),
        (QStringList { "free 1000 " + path, "free 1000 " + path, QStringLiteral("free %1 ").arg(INT64_MAX) + path }));
    // The questions came from the worker, yet the view must have been called on its own thread.
    EXPECT_TRUE(view_.AllCallsOnOwnThread());
}

// Two failures are tried, a failing manager and a missing case. Each is logged and answered with
// 1, the answer for enough space, and neither reaches the view.
TEST_F(CaseTableTest, AFailedFreeSpaceQuestionAnswersEnough)
{
    auto database = OpenEmptyCase(CasePath());
    handler_->SetModel(database.get());
    manager_.SetFailing(true);
    EXPECT_EQ(table_->Common.OnCheckFreeSpace(INT64_MAX), 1);
    manager_.SetFailing(false);
    handler_->SetModel(nullptr);
    EXPECT_EQ(table_->Common.OnCheckFreeSpace(INT64_MAX), 1);
    EXPECT_TRUE(view_.Calls().isEmpty());
    EXPECT_EQ(LogCount("Error OnCheckFreeSpace failed"), 2u);
}

TEST_F(CaseTableTest, TheRootNodeIsCreatedOnceAndFoundAgain)
{
    auto database = OpenEmptyCase(CasePath());
    handler_->SetModel(database.get());
    // A marker address that is only compared, never dereferenced. It shows that a failing entry
    // leaves the caller's pointer alone, which a null start value could not tell from a pointer
    // set to null.
    PluginManager::FolderCallbacks* const untouched = reinterpret_cast<PluginManager::FolderCallbacks*>(0x1);
    PluginManager::FolderCallbacks* found = untouched;
    EXPECT_EQ(table_->Common.OnGetRootNode(&found), 1);
    EXPECT_EQ(found, untouched);
    EXPECT_EQ(LogCount("<OnGetRootNode> root node doen't created"), 1u);

    PluginManager::FolderCallbacks* created = nullptr;
    EXPECT_EQ(table_->Common.OnCreateRootNode(u"Phone", &created), 0);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(table_->Common.OnGetRootNode(&found), 0);
    // Looking the root up gives the very pointer that creating it gave, not a second table for the
    // same node.
    EXPECT_EQ(found, created);
    EXPECT_EQ(database->GetRootNode()->GetName(), "Phone");

    PluginManager::FolderCallbacks* second = untouched;
    EXPECT_EQ(table_->Common.OnCreateRootNode(u"Again", &second), 1);
    EXPECT_EQ(second, untouched);
    EXPECT_EQ(LogCount("<OnCreateRootNode> std::exception"), 1u);

    // Another case without a root node gets one.
    auto other = OpenEmptyCase(CasePath("other.kr"));
    handler_->SetModel(other.get());
    EXPECT_EQ(table_->Common.OnCreateRootNode(u"Tablet", &second), 0);
    EXPECT_NE(second, nullptr);
    // The first case is still open here, so the two roots exist side by side and need tables of
    // their own.
    EXPECT_NE(second, created);
}

// No SetModel call comes first. The log text for OnGetRootNode differs from the one for an open
// case that merely lacks a root node.
TEST_F(CaseTableTest, WithoutACaseTheRootEntriesFail)
{
    PluginManager::FolderCallbacks* root = nullptr;
    EXPECT_EQ(table_->Common.OnCreateRootNode(u"Phone", &root), 1);
    EXPECT_EQ(table_->Common.OnGetRootNode(&root), 1);
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(LogCount("<OnCreateRootNode> std::exception"), 1u);
    EXPECT_EQ(LogCount("<OnGetRootNode> Unhandled exception."), 1u);
}

TEST_F(CaseTableTest, ThePluginIdentifierIsRecordedForTheRootItemOnly)
{
    auto database = OpenEmptyCase(CasePath());
    handler_->SetModel(database.get());
    // The case is open but has no root item to attach the identifier to, so the call writes no row
    // and leaves one log line.
    handler_->AddInternalInfo(37);
    EXPECT_EQ(Scalar(*database, "SELECT COUNT(*) FROM INTERNALINFO").toInt(), 0);
    EXPECT_EQ(LogCount("<AddInternalInfo> root node doen't created"), 1u);

    PluginManager::FolderCallbacks* root = nullptr;
    ASSERT_EQ(table_->Common.OnCreateRootNode(u"Phone", &root), 0);
    // A fresh ImportHandler that was given no case of its own still writes to the one set through
    // handler_.
    Acquisition::ImportHandler().AddInternalInfo(37);
    const int rootId = static_cast<int>(database->GetRootNode()->GetID());
    EXPECT_EQ(database->GetInternalInfo(rootId).GetPluginId(), 37);
}
