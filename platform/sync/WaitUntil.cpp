#include "platform/sync/WaitUntil.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

namespace Platform {

namespace {

    // How often a stop is asked again while the thread runs.
    constexpr int AskAgainMilliseconds = 10;
    // After QCoreApplication::quit() Qt starts no loop until the outermost one has returned: exec() answers this at
    // once, delivering nothing.
    constexpr int LoopRefusedAfterQuit = -1;

} // namespace

void WaitUntil(const std::function<bool()>& holds, const std::function<QMetaObject::Connection(QEventLoop&)>& connectEnd,
    QEventLoop::ProcessEventsFlags flags)
{
    bool loopsRefused = false;
    for (;;) {
        QEventLoop loop;
        // Connected before the condition is asked, so that an emission in between still ends the pass.
        connectEnd(loop);
        if (holds())
            return;
        if (loopsRefused) {
            // The passes the refused loop would have made: each delivers what has come, waits for more when nothing
            // has, and the condition is asked again after it. The end's own delivery is such an event.
            QCoreApplication::processEvents(flags | QEventLoop::WaitForMoreEvents);
            continue;
        }
        // An emission that came before the connection can still have a queued receiver on this thread that makes
        // the condition hold (a finished thread's slot, say) and that has not run yet. Asked again once every event
        // already queued has been delivered, so that such an end cannot leave the loop waiting for a signal that
        // has passed.
        QMetaObject::invokeMethod(
            &loop,
            [&loop, &holds] {
                if (holds())
                    loop.quit();
            },
            Qt::QueuedConnection);
        loopsRefused = loop.exec(flags) == LoopRefusedAfterQuit;
    }
}

void JoinThread(QThread& thread, const std::function<void()>& stop, QEventLoop::ProcessEventsFlags flags)
{
    if (stop)
        stop();
    if (!QCoreApplication::instance()) {
        // Without an application no receiver can be waiting on this thread's events.
        thread.wait();
        return;
    }
    QTimer again;
    if (stop) {
        QObject::connect(&again, &QTimer::timeout, stop);
        again.start(AskAgainMilliseconds);
    }
    // The thread's end ends the running pass. The connection stays until the thread is waited for: one torn down
    // while the thread still emits its finished signal is left behind by Qt.
    QObject receiver;
    QEventLoop* pass = nullptr;
    QObject::connect(&thread, &QThread::finished, &receiver, [&pass] {
        if (pass)
            pass->quit();
    });
    WaitUntil([&thread] { return !thread.isRunning(); },
        [&pass](QEventLoop& loop) {
            pass = &loop;
            return QMetaObject::Connection();
        },
        flags);
    pass = nullptr;
    thread.wait();
}

} // namespace Platform
