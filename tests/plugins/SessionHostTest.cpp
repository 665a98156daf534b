// The scenario's world inside the program: a message shown without wait lets the run go on, and its thread is the
// session's own, done before the session has gone; a grid whose rows take the host long to store tells the progress
// panel how far it got while they are handed over.

#include "plugins/scenario/SessionHost.h"
#include "pluginmanager/contract/Session.h"

#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

const int32_t HostVersion[4] = { 1, 0, 0, 7 };

// The examiner closes the message once the test lets them; the host's entry returns a moment later.
std::atomic_bool mayClose { false };
std::atomic_bool messageReturned { false };

int32_t ShowMessageUntilClosed(const char16_t*, const char16_t*, int32_t)
{
    while (!mayClose)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    messageReturned = true;
    return 1;
}

TEST(SessionHostTest, AMessageWithoutWaitLetsTheRunGoOnAndIsDoneWhenTheSessionEnds)
{
    PluginManager::SessionCallbacks table {};
    table.OnShowMessage = ShowMessageUntilClosed;
    PluginManager::Session session(HostVersion, nullptr, &table.Common);
    auto host = std::make_unique<Scenario::SessionHost>(session, Scenario::SessionHost::TopFolder::BelowRoot, &table);
    host->ShowMessage(u"Caption", u"Text", false);
    EXPECT_FALSE(messageReturned);
    mayClose = true;
    host.reset();
    EXPECT_TRUE(messageReturned);
    // Should the session have left the thread behind, it is waited for here, so that it ends inside the test.
    while (!messageReturned)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A host that stores each row in a tenth of a second, as the program stores a big grid's rows, and records the
// progress reports and how many rows it held at each.
struct SlowGridHost {
    static SlowGridHost* current;
    std::vector<std::pair<int32_t, std::u16string>> reports;
    std::vector<int32_t> rowsHeldAtReport;
    int32_t rowsHeld = 0;
    PluginManager::GridCallbacks grid {};
    PluginManager::FolderCallbacks root {};

    SlowGridHost()
    {
        current = this;
        grid.SetCaptions = [](void*, const PluginManager::CaptionData*, int32_t) { return 1; };
        grid.AddRow = [](void*, const PluginManager::CellData*, int32_t, int32_t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            ++current->rowsHeld;
            return 1;
        };
        grid.EndRows = [](void*) { return 1; };
        root.CreateGrid = [](void*, const char16_t*, PluginManager::GridCallbacks** table) {
            *table = &current->grid;
            return 0;
        };
    }
};
SlowGridHost* SlowGridHost::current = nullptr;

TEST(SessionHostTest, ABigGridReportsItsProgressWhileItsRowsAreHandedOver)
{
    SlowGridHost slow;
    PluginManager::SessionCallbacks table {};
    table.Common.OnGetRootNode = [](PluginManager::FolderCallbacks** root) {
        *root = &SlowGridHost::current->root;
        return 0;
    };
    table.Common.OnProgressChanged = [](int32_t value, const char16_t* text, const char16_t*, const char16_t*) {
        SlowGridHost::current->reports.emplace_back(value, text ? text : u"");
        SlowGridHost::current->rowsHeldAtReport.push_back(SlowGridHost::current->rowsHeld);
        return 1;
    };
    PluginManager::Session session(HostVersion, nullptr, &table.Common);
    Scenario::SessionHost host(session, Scenario::SessionHost::TopFolder::BelowRoot, &table);
    Scenario::GridStep step;
    step.name = u"Contacts";
    step.columns = { { u"Name", PluginManager::ValueText } };
    const int32_t rowCount = 16;
    for (int32_t row = 0; row < rowCount; ++row)
        step.rows.push_back({ PluginManager::Value(std::u16string(u"Contact")) });

    host.WriteGrid(step, {});

    EXPECT_EQ(slow.rowsHeld, rowCount);
    // 1.6 s of storing: a report at least every second from the first, each telling the rows stored so far.
    ASSERT_GE(slow.reports.size(), 2u);
    EXPECT_LT(slow.rowsHeldAtReport.front(), rowCount);
    for (size_t index = 0; index < slow.reports.size(); ++index) {
        const int32_t held = slow.rowsHeldAtReport[index];
        EXPECT_EQ(slow.reports[index].first, held * 100 / rowCount);
        EXPECT_EQ(slow.reports[index].second, u"Contacts: " + QString::number(held).toStdU16String() + u" of 16 rows");
    }
}

} // namespace
