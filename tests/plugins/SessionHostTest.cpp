// The scenario's world inside the program: a message shown without wait lets the run go on, and its thread is the
// session's own, done before the session has gone.

#include "plugins/scenario/SessionHost.h"
#include "pluginmanager/contract/Session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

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

} // namespace
