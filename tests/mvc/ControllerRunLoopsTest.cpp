// A loop of the window's own that the examiner opens while a run's case is being made (a menu, a modal dialog, a
// drag) holds nothing of the run: the case is made and the run begins while the loop is still open. A phone waiting
// for the run's first question would otherwise wait for as long as the examiner keeps a menu open.

#include "acquisition/AcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "mvc/MVC_Model.h"
#include "platform/settings/Settings.h"
#include "tests/mvc/support/ControllerFixture.h"
#include "tests/support/EmptyCase.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr int RunWaitMs = 120000;
// How long a loop stays open at most waiting for the run to begin; the run begins within it unless the loop holds it.
constexpr int LoopDeadlineMs = 30000;
// How often the open loop looks whether the run has begun.
constexpr int LookEveryMs = 10;
constexpr int IPhoneId = 37;

enum class WindowLoop { Menu, Dialog, Drag };

std::string LoopName(const testing::TestParamInfo<WindowLoop>& info)
{
    switch (info.param) {
    case WindowLoop::Menu:
        return "AMenu";
    case WindowLoop::Dialog:
        return "AModalDialog";
    case WindowLoop::Drag:
        return "ADrag";
    }
    return "Unknown";
}

// Holds the case database's lock from a thread of the test, so that the creation of the run's case cannot end, until
// it is let go.
class CaseLockHold {
public:
    explicit CaseLockHold(Platform::CriticalSection& lock)
    {
        std::promise<void> held;
        thread_ = std::thread([&lock, &held, letGo = letGo_.get_future()] {
            lock.Enter();
            held.set_value();
            letGo.wait();
            lock.Leave();
        });
        held.get_future().wait();
    }
    ~CaseLockHold()
    {
        LetGo();
        thread_.join();
    }
    CaseLockHold(const CaseLockHold&) = delete;
    CaseLockHold& operator=(const CaseLockHold&) = delete;

    void LetGo()
    {
        if (!letGoneAlready_) {
            letGoneAlready_ = true;
            letGo_.set_value();
        }
    }

private:
    std::promise<void> letGo_;
    bool letGoneAlready_ = false;
    std::thread thread_;
};

class ControllerRunLoopsTest : public ControllerFixture, public testing::WithParamInterface<WindowLoop> {
protected:
    void SetUp() override
    {
        ControllerFixture::SetUp();
        const QString cases = folder_.File(QStringLiteral("cases"));
        ASSERT_TRUE(QDir().mkpath(cases));
        Settings().SetCasesFolder(cases);
    }

    QString Phone()
    {
        const QString path = folder_.File(QStringLiteral("phone.json"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"pluginId": 37, "features": [{"name": "Contacts", "contentType": 1, "steps": [
            {"step": "grid", "name": "Contacts", "columns": [{"name": "Name", "type": "text"}], "rows": [["Ann"]]}]}]})");
        return path;
    }

    // Opens the row's loop and runs `whileOpen` every few milliseconds inside it until that returns true; whether the
    // loop was open each time it ran.
    bool RunLoop(const std::function<bool()>& whileOpen)
    {
        bool open = false;
        bool alwaysInside = true;
        QTimer look;
        std::function<void()> close;
        QObject::connect(&look, &QTimer::timeout, [&] {
            alwaysInside = alwaysInside && open;
            if (whileOpen()) {
                look.stop();
                close();
            }
        });
        look.start(LookEveryMs);
        switch (GetParam()) {
        case WindowLoop::Menu: {
            QMenu menu(window_.get());
            menu.addAction(QStringLiteral("Save As..."));
            close = [&menu] { menu.close(); };
            const ScopedMenuHandler real([&open](QMenu& shown, const QPoint& position) {
                open = true;
                return shown.exec(position);
            });
            RunMenu(menu, window_->mapToGlobal(QPoint(10, 10)));
            break;
        }
        case WindowLoop::Dialog: {
            QDialog dialog(window_.get());
            close = [&dialog] { dialog.reject(); };
            const ScopedModalHandler real([&open](QDialog& shown) {
                open = true;
                return shown.exec();
            });
            RunModal(dialog);
            break;
        }
        case WindowLoop::Drag: {
            // The drag ends on Escape, which it reads from every event the application delivers.
            auto* data = new QMimeData;
            data->setText(QStringLiteral("Ann"));
            QDrag drag(window_.get());
            drag.setMimeData(data);
            close = [this] {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(window_.get(), &escape);
            };
            open = true;
            drag.exec(Qt::CopyAction);
            break;
        }
        }
        open = false;
        look.stop();
        return alwaysInside;
    }

    Acquisition::AcquisitionManager& Manager() { return *controller_->acquisitionManager_; }
};

} // namespace

// The run's case creation is held (its database's lock) until the loop is open; then let go. The run must begin
// before the loop ends, which the loop then does.
TEST_P(ControllerRunLoopsTest, TheRunBeginsWhileTheLoopIsOpen)
{
    const QString firstCase = folder_.File(QStringLiteral("first.kr"));
    ASSERT_TRUE(CopyEmptyCase(firstCase));
    controller_->OpenCaseFile(firstCase);
    ModelViewController::MVC_Model& model = *controller_->model_;
    ASSERT_NE(model.GetDatabaseModel(), nullptr);
    // The creation closes the open case first; from then on the case's lock keeps its work from ending.
    std::unique_ptr<CaseLockHold> hold;
    QObject::connect(&model, &ModelViewController::MVC_Model::signalModelClosed, &model, [&] {
        if (!hold)
            hold = std::make_unique<CaseLockHold>(model.GetDatabaseModel()->GetLock());
    });
    bool loopRan = false;
    bool begunInsideTheLoop = false;
    bool lookedInsideTheLoop = false;
    QTimer inTheCreation;
    QObject::connect(&inTheCreation, &QTimer::timeout, [&] {
        if (!hold || !model.IsCaseTaskRunning())
            return;
        inTheCreation.stop();
        loopRan = true;
        QElapsedTimer open;
        open.start();
        lookedInsideTheLoop = RunLoop([&] {
            hold->LetGo();
            begunInsideTheLoop = Manager().IsAcquisitionRunning();
            return begunInsideTheLoop || open.elapsed() > LoopDeadlineMs;
        });
    });
    inTheCreation.start(1);

    emit view_.signalDeviceSelected(StandInDevice(IPhoneId, Phone()));
    emit view_.signalStartAcquisitionAllData();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return view_.Calls().filter(QStringLiteral("slotAcquisitionFinished ")).size() == 1; }, RunWaitMs));

    EXPECT_TRUE(loopRan);
    EXPECT_TRUE(lookedInsideTheLoop);
    EXPECT_TRUE(begunInsideTheLoop);
    EXPECT_EQ(view_.Calls().filter(QStringLiteral("slotAcquisitionFinished 4|")).size(), 1)
        << view_.Calls().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    WindowLoops, ControllerRunLoopsTest, testing::Values(WindowLoop::Menu, WindowLoop::Dialog, WindowLoop::Drag), LoopName);
