#include "bench/InputStallProbe.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace {

using namespace std::chrono_literals;

constexpr int KeysWaitMs = 30000;
constexpr auto Hold = 600ms;

// Waits until the probe's window has received more keys than it had.
bool MoreKeysCome(const InputStallProbe& probe)
{
    const int delivered = probe.Delivered();
    return QTest::qWaitFor([&] { return probe.Delivered() > delivered + 2; }, KeysWaitMs);
}

// A wait of this thread whose events go on counts only when it holds the examiner's input back; its timers fire
// either way, so a timer's ticks could not tell the two apart. A modal dialog that turns input to the other windows
// away while the wait lets it through answers it: that does not count either. A wait that holds input back lasts its
// full length with no key handled; one that lets it through ends once keys have been handled in it, whenever the X
// server brings them.
TEST(InputStallProbeTest, AWaitThatHoldsInputBackCountsAndOneThatLetsItThroughDoesNot)
{
    const struct {
        const char* name;
        QEventLoop::ProcessEventsFlags flags;
        bool modalDialog;
        bool counted;
    } rows[] = {
        { "input held back", QEventLoop::ExcludeUserInputEvents, false, true },
        { "input let through", QEventLoop::AllEvents, false, false },
        { "input held back behind a modal dialog", QEventLoop::ExcludeUserInputEvents, true, true },
        { "input let through to a modal dialog", QEventLoop::AllEvents, true, false },
    };
    InputStallProbe probe;
    ASSERT_TRUE(MoreKeysCome(probe));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        if (row.modalDialog)
            dialog.show();
        probe.Reset();
        const int before = probe.Delivered();
        QEventLoop wait;
        QTimer::singleShot(
            row.counted ? std::chrono::milliseconds(Hold) : std::chrono::milliseconds(KeysWaitMs), &wait, &QEventLoop::quit);
        QTimer keysHandled;
        QObject::connect(&keysHandled, &QTimer::timeout, &wait, [&] {
            if (probe.Delivered() > before + 2)
                wait.quit();
        });
        keysHandled.start(InputStallProbe::SendEveryMs);
        wait.exec(row.flags);
        keysHandled.stop();
        const int handledInTheWait = probe.Delivered() - before;
        dialog.hide();
        // The keys held back come once the wait is over.
        ASSERT_TRUE(MoreKeysCome(probe));
        if (row.counted) {
            EXPECT_EQ(handledInTheWait, 0);
            EXPECT_GE(probe.LongestStall(), Hold);
        } else {
            EXPECT_GT(handledInTheWait, 2) << "no key was handled while the wait let input through";
        }
    }
}

} // namespace
