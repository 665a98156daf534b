// The window's close during a Save As copy, as the examiner asks for it: Alt+F4, which the window manager turns into a
// close request of the program's window or of the copy's wait dialog, whichever has the focus, or Ctrl+Q, the key of
// File → Exit. Each comes through the X server, as the examiner's keys and clicks do, so a wait that holds input back,
// or a modal dialog that blocks the window, loses it. The close ends the copy at its next chunk, as a termination
// signal does: nothing of the copy stays, the case stays closed and at rest where it was, and the window closes once
// the copy has ended.

#include "model/CaseFileCheck.h"
#include "tests/mvc/support/ControllerCaseFixture.h"
#include "tests/support/FileBytes.h"
#include "widgets/WaitDialogWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <optional>
#include <utility>

// Last: its macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using ModelViewController::MVC_Controller;

constexpr int WaitMs = 60000;
// How long the copy waits for the close to reach the window at most: a wait that holds input back never lets it.
constexpr int CloseDeadlineMs = 20000;

// Asks the window to close as a window manager does, with the WM_DELETE_WINDOW message of WM_PROTOCOLS sent through a
// connection of its own to the X server.
void CloseAsTheWindowManagerDoes(QWidget& window)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const auto id = static_cast<Window>(window.winId());
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    EXPECT_NE(XSendEvent(display, id, False, NoEventMask, &event), 0);
    XCloseDisplay(display);
}

// Presses and releases Ctrl+Q in the window, as the X server delivers the examiner's keys to the window with the focus.
void PressCtrlQ(QWidget& window)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const auto id = static_cast<Window>(window.winId());
    for (const int type : { KeyPress, KeyRelease }) {
        XEvent event {};
        XKeyEvent& key = event.xkey;
        key.type = type;
        key.display = display;
        key.window = id;
        key.root = DefaultRootWindow(display);
        key.subwindow = 0;
        key.time = CurrentTime;
        key.x = key.y = key.x_root = key.y_root = 1;
        key.state = ControlMask;
        key.keycode = XKeysymToKeycode(display, XK_q);
        key.same_screen = True;
        EXPECT_NE(XSendEvent(display, id, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event), 0);
    }
    XCloseDisplay(display);
}

// How the examiner asks for the close.
enum class CloseAsked { WindowManagersCloseOfTheWindow, WindowManagersCloseOfTheWaitDialog, CtrlQ };

// The copy's wait dialog on screen; null before it shows.
QWidget* CopyWaitDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<WaitDialogWidget*>(widget) && widget->isVisible())
            return widget;
    return nullptr;
}

class ControllerCopyCloseTest : public ControllerCaseFixture, public testing::WithParamInterface<CloseAsked> { };

TEST_P(ControllerCopyCloseTest, TheCloseDuringACopyEndsItAndClosesTheWindowWithTheCaseAtRest)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString source = OpenWithNewData(QStringLiteral("source.kr"));
    const std::optional<Platform::FileIdentity> caseFile = StateOf(source).identity;
    const QString target = folder_.File(QStringLiteral("copy.kr"));
    // Ctrl+Q is the program's File → Exit: the view asks the controller to close.
    QAction exit;
    exit.setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Q));
    QObject::connect(&exit, &QAction::triggered, &view_, &ModelViewController::IView::signalOnClose);
    window_->addAction(&exit);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));

    // The copy holds until the close has reached the controller, then copies with the program's own progress.
    CopyHeldUntilClose copy(CloseDeadlineMs);
    MVC_Controller* controller = controller_.get();
    QStringList closes;
    window_->ForwardCloseEvents([&](QCloseEvent* event) {
        controller->CloseEvent(event);
        closes.append(
            QStringLiteral("%1 %2").arg(event->isAccepted() ? "accepted" : "ignored", copy.copied ? "after" : "during"));
        copy.closeCame = true;
    });
    // The close asked again goes to the window, as in the program.
    QObject context;
    QObject::connect(controller, &MVC_Controller::signalOnClose, &context, [this] { window_->close(); });
    bool sent = false;
    QTimer sender;
    QObject::connect(&sender, &QTimer::timeout, [&] {
        QWidget* dialog = CopyWaitDialog();
        if (!copy.copying || !dialog || std::exchange(sent, true))
            return;
        switch (GetParam()) {
        case CloseAsked::WindowManagersCloseOfTheWindow:
            CloseAsTheWindowManagerDoes(*window_);
            break;
        case CloseAsked::WindowManagersCloseOfTheWaitDialog:
            CloseAsTheWindowManagerDoes(*dialog);
            break;
        case CloseAsked::CtrlQ:
            PressCtrlQ(*window_);
            break;
        }
    });
    sender.start(5);
    {
        Examiner examiner({ Typed(target) });
        controller_->slotSaveCase();
    }
    sender.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closes.size() >= 2 && !controller_->closeAgain_.isActive(); }, WaitMs))
        << Joined(closes);
    EXPECT_EQ(Joined(closes), Joined({ "ignored during", "accepted after" }));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_NE(copy.result, Platform::CopySucceeded) << "the copy ran to its end";
    EXPECT_FALSE(QFile::exists(target));
    // The case where it was, its file the same, closed and at rest.
    EXPECT_EQ(OpenPath().toStdString(), "");
    EXPECT_TRUE(StateOf(source).identity == caseFile);
    EXPECT_EQ(Model::IsReadOnlyDatabase(source), std::optional<bool>(true));
    window_->ForwardCloseEvents({});
}

INSTANTIATE_TEST_SUITE_P(Examiner, ControllerCopyCloseTest,
    testing::Values(
        CloseAsked::WindowManagersCloseOfTheWindow, CloseAsked::WindowManagersCloseOfTheWaitDialog, CloseAsked::CtrlQ),
    [](const testing::TestParamInfo<CloseAsked>& info) {
        switch (info.param) {
        case CloseAsked::WindowManagersCloseOfTheWindow:
            return "WindowManagersCloseOfTheWindow";
        case CloseAsked::WindowManagersCloseOfTheWaitDialog:
            return "WindowManagersCloseOfTheWaitDialog";
        case CloseAsked::CtrlQ:
            return "CtrlQ";
        }
        return "Unknown";
    });

} // namespace
