// A close that the window gets while a case task runs is refused then and asked again later: only from the main loop,
// with no modal up and no case task running, and never once the program's quit has been asked. Each row opens a case
// from the main loop (the test's outermost wait stands for it); the close comes while the open's pool task runs, and
// right after the task the open's flow stays where the row says until the controller has looked a few times whether
// the close may come again.

#include "mvc/MVC_Model.h"
#include "platform/process/ProgramQuit.h"
#include "tests/mvc/support/ControllerCaseFixture.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

constexpr int WaitMs = 60000;
// How often the controller looks whether the close may come again while a row holds the open's flow where it is.
constexpr int Looks = 3;

// The program's main loop, which the test's outermost wait stands for: an event loop of its own, so that the rows'
// nested loops run one level inside it, as they do in the program.
void RunAsTheMainLoopUntil(const std::function<bool()>& done, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(5);
    if (!done())
        loop.exec();
}

// Runs the step once, right after the controller's looks'th look from now whether the close that waits may come.
void AtLook(QTimer& closeAgain, int looks, QObject& context, const std::function<void()>& step)
{
    auto seen = std::make_shared<int>(0);
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&closeAgain, &QTimer::timeout, &context, [seen, looks, step, connection] {
        if (++*seen < looks)
            return;
        QObject::disconnect(*connection);
        step();
    });
}

class ControllerCloseAgainTest : public ControllerCaseFixture { };

TEST_F(ControllerCloseAgainTest, ACloseDuringACaseTaskIsAskedAgainOnlyFromTheIdleMainLoop)
{
    // Where the open's flow is: in its pool task, right after it, done with a question still up, or done.
    QString phase;
    QDialog question(window_.get());
    question.setModal(true);
    struct Row {
        const char* name;
        std::function<void()> afterTheTask;
        QStringList closes;
    };
    QTimer& closeAgain = controller_->closeAgain_;
    const Row rows[] = {
        { "a nested loop right after the task",
            [&] {
                QEventLoop nested;
                AtLook(closeAgain, Looks, nested, [&nested] { nested.quit(); });
                QTimer::singleShot(WaitMs, &nested, &QEventLoop::quit);
                nested.exec();
            },
            { QStringLiteral("done") } },
        { "a question up after the task",
            [&] {
                question.show();
                AtLook(closeAgain, Looks, question, [&] {
                    question.hide();
                    phase = QStringLiteral("done");
                });
            },
            { QStringLiteral("done") } },
        // Last: the quit stays asked for the rest of the process. After it Qt starts no new loop: the events are
        // handled by hand until the controller has looked once more and stopped looking.
        { "the quit asked right after the task",
            [&] {
                Platform::AskProgramQuit();
                bool looked = false;
                QObject context;
                AtLook(closeAgain, 1, context, [&looked] { looked = true; });
                EXPECT_TRUE(QTest::qWaitFor([&] { return looked && !closeAgain.isActive(); }, WaitMs));
            },
            {} },
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = NewCase(QStringLiteral("case %1.kr").arg(++number), true);
        QObject rowConnections;
        QStringList closes;
        QObject::connect(
            controller_.get(), &ModelViewController::MVC_Controller::signalOnClose, &rowConnections, [&] { closes << phase; });
        QObject::connect(&CaseModel(), &ModelViewController::MVC_Model::signalCaseOpened, &rowConnections, [&] {
            phase = QStringLiteral("right after the task");
            row.afterTheTask();
        });
        bool closeRefused = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (closeRefused || !CaseModel().IsCaseTaskRunning())
                return;
            closer.stop();
            QCloseEvent close;
            controller_->CloseEvent(&close);
            closeRefused = !close.isAccepted();
        });
        bool opened = false;
        bool flowDone = false;
        QTimer::singleShot(0, &rowConnections, [&] {
            phase = QStringLiteral("in the task");
            closer.start(1);
            opened = CaseModel().OpenCase(path);
            if (phase == QLatin1String("right after the task"))
                phase = question.isVisible() ? QStringLiteral("question up") : QStringLiteral("done");
            flowDone = true;
        });
        Examiner none;
        RunAsTheMainLoopUntil([&] { return flowDone && phase == QLatin1String("done"); }, WaitMs);
        // Once the controller no longer looks, no close is left to come.
        const auto settled = [&] { return !closeAgain.isActive() && closes.size() >= row.closes.size(); };
        if (Platform::ProgramQuitAsked())
            EXPECT_TRUE(QTest::qWaitFor(settled, WaitMs));
        else
            RunAsTheMainLoopUntil(settled, WaitMs);
        ASSERT_TRUE(flowDone);
        EXPECT_TRUE(opened);
        EXPECT_TRUE(closeRefused) << "no close came during the task";
        EXPECT_EQ(Joined(closes), Joined(row.closes));
    }
}

} // namespace
