/*
 * Sends stamped key events from a thread with its own X connection and measures, on the GUI
 * thread, how late they arrive. The sender touches the clock, the atomic members and the display,
 * while Target's filter passes each press to Receive, which keeps the longest delay. The delay
 * fields are not atomic, so LongestStall and Reset belong on the GUI thread, where Receive runs.
 * Stamps are clock readings plus 1, and every comparison adds the same 1 to the current reading.
 */
#include "bench/InputStallProbe.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <stdexcept>

// The probe's window, and the filter that takes its keys as the GUI thread handles them off the X connection: where a
// wait that holds input back keeps them queued, and before a modal dialog's block of other windows would swallow them
// (a window that turns input away at once answers it).
class InputStallProbe::Target : public QWidget, public QAbstractNativeEventFilter {
public:
    Target(InputStallProbe& probe, unsigned keycode)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
        , probe_(probe)
        , keycode_(keycode)
    {
        // Keeps the window from taking activation, and with it the focus, from the window being
        // measured.
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        resize(8, 8);
        show();
        // winId() makes Qt create the native window; its id is stored before the filter that
        // compares against it is installed.
        window_ = static_cast<xcb_window_t>(winId());
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~Target() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, long*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The X server sets the top bit of the type of events sent with XSendEvent, so a press
        // arrives as 0x82; masking gives 2, XCB_KEY_PRESS. Without the mask the probe would miss
        // its own keys.
        if ((event->response_type & ~0x80) != XCB_KEY_PRESS && (event->response_type & ~0x80) != XCB_KEY_RELEASE)
            return false;
        // Releases have the same layout as presses in xcb, so one cast serves both.
        const auto* key = static_cast<const xcb_key_press_event_t*>(message);
        if (key->event != window_ || key->detail != keycode_)
            return false;
        if ((event->response_type & ~0x80) == XCB_KEY_PRESS)
            probe_.Receive(static_cast<qint64>(key->time));
        // Releases are consumed as well, though only presses are measured, so neither goes on to
        // Qt's own key handling.
        return true;
    }

private:
    InputStallProbe& probe_;
    const unsigned keycode_;
    xcb_window_t window_ = 0;
};

namespace {

// A key that nothing in the program is bound to; sent to the probe's window alone, never to the one with focus.
unsigned ProbeKeycode(Display* display)
{
    const KeyCode code = XKeysymToKeycode(display, XK_F20);
    // XKeysymToKeycode gives 0 when the keyboard map has no key for the symbol.
    return code != 0 ? code : XKeysymToKeycode(display, XK_F12);
}

void SendKey(Display* display, Window window, int type, unsigned keycode, unsigned long time)
{
    XEvent event {};
    XKeyEvent& key = event.xkey;
    key.type = type;
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.subwindow = None;
    key.time = time;
    key.x = key.y = key.x_root = key.y_root = 1;
    key.keycode = keycode;
    key.same_screen = True;
    XSendEvent(display, window, False, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
}

} // namespace

InputStallProbe::InputStallProbe()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        throw std::runtime_error("the input stall probe needs the xcb platform on an X server (xvfb-run)");
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        throw std::runtime_error("the input stall probe could not open the X display");
    const unsigned keycode = ProbeKeycode(display);
    clock_.start();
    // The window must be made here on the GUI thread; the sender gets only its id.
    target_ = std::make_unique<Target>(*this, keycode);
    const auto window = static_cast<Window>(target_->winId());
    // From here on the display belongs to the sender, which closes it when it ends.
    sender_ = std::thread([this, display, window, keycode] {
        auto next = std::chrono::steady_clock::now();
        while (!stop_) {
            // Never 0, which X reserves for "now".
            const qint64 sentAt = Now() + 1;
            SendKey(display, window, KeyPress, keycode, static_cast<unsigned long>(sentAt));
            SendKey(display, window, KeyRelease, keycode, static_cast<unsigned long>(sentAt));
            XFlush(display);
            // Stored after the flush, so a press counts as waiting only once it has been written
            // to the connection.
            lastSent_ = sentAt;
            next += std::chrono::milliseconds(SendEveryMs);
            // Sleeps until a fixed schedule rather than for a fixed time, so a late round is
            // followed by quicker ones until the pace is regained.
            std::this_thread::sleep_until(next);
        }
        XCloseDisplay(display);
    });
}

InputStallProbe::~InputStallProbe()
{
    // The flag goes first, or the join would never return; the join precedes the destruction of
    // the members the thread uses.
    stop_ = true;
    sender_.join();
}

void InputStallProbe::Receive(qint64 sentAt)
{
    // A press stamped 101 and handled at reading 130 gives 131 - 101 = 30 ms; after a Reset at
    // reading 120 it counts from 121, giving 10 ms.
    longestMs_ = std::max(longestMs_, Now() + 1 - std::max(sentAt, resetAt_));
    lastDelivered_ = std::max(lastDelivered_, sentAt);
    ++delivered_;
}

std::chrono::milliseconds InputStallProbe::LongestStall() const
{
    qint64 waiting = 0;
    if (lastSent_ > lastDelivered_) {
        // The oldest waiting press is estimated as one interval after the last delivered: with 101
        // delivered, 141 sent and a reading of 145, it is 106 and has waited 40 ms. Before any
        // delivery it is 1, the smallest possible stamp.
        const qint64 oldestWaiting = lastDelivered_ < 0 ? 1 : lastDelivered_ + SendEveryMs;
        // The estimate can lie ahead of the clock when the sender is catching up, hence the floor
        // of 0.
        waiting = std::max<qint64>(0, Now() + 1 - std::max(oldestWaiting, resetAt_));
    }
    return std::chrono::milliseconds(std::max(longestMs_, waiting));
}

void InputStallProbe::Reset()
{
    longestMs_ = 0;
    resetAt_ = Now() + 1;
}
