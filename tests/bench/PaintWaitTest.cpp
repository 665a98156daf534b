#include "bench/PaintWait.h"

#include "tests/support/ForkedChild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

struct WaitCase {
    const char* name;
    // Before the wait, on the widget and the application.
    std::function<void(QWidget&)> before;
    int limitMs;
    // What the wait throws, empty when it returns.
    std::string failure;
};

// Each case in a child of its own: after a quit Qt refuses every new loop of the process.
void RunInChild(const WaitCase& row)
{
    const pid_t child = ForkChild();
    if (child == 0) {
        QWidget widget;
        widget.resize(200, 100);
        row.before(widget);
        std::string failure;
        QElapsedTimer waited;
        waited.start();
        try {
            Bench::WaitForPaint(widget, row.limitMs);
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
        EXPECT_EQ(failure, row.failure);
        // A quit ends the wait at once, not at its limit.
        EXPECT_LT(waited.elapsed(), 5000);
        LeaveChild(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << row.name << ": status " << status;
}

} // namespace

TEST(PaintWaitTest, TheWaitEndsWithThePaintTheLimitOrAQuit)
{
    const std::string quit = "the application quit before the widget was painted";
    const WaitCase rows[] = {
        { "a shown widget", [](QWidget& widget) { widget.show(); }, 10000, "" },
        { "a widget never shown", [](QWidget&) {}, 200, "the widget was not painted within 200 ms" },
        { "a quit while it waits",
            [](QWidget&) { QTimer::singleShot(100, QCoreApplication::instance(), &QCoreApplication::quit); }, 10000, quit },
        { "a quit before it waits", [](QWidget&) { QCoreApplication::quit(); }, 10000, quit },
        { "a quit while a shown widget waits for its paint",
            [](QWidget& widget) {
                widget.show();
                QCoreApplication::quit();
            },
            10000, quit },
    };
    for (const WaitCase& row : rows) {
        SCOPED_TRACE(row.name);
        RunInChild(row);
    }
}
