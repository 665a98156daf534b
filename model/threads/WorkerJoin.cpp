#include "model/threads/WorkerJoin.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace Model {

namespace {

// Short enough that a join costs little beyond the worker's own end; the loop only polls because a
// connection to the worker's finished signal, torn down while that thread emits it, can be left behind.
const int AskAgainMilliseconds = 5;

} // namespace

void StopAndJoin(QThread& thread, const std::function<void()>& stop, QEventLoop::ProcessEventsFlags flags)
{
    if (!QCoreApplication::instance()) {
        // No receiver can be waiting on an event loop that does not exist.
        stop();
        thread.wait();
        return;
    }
    while (thread.isRunning()) {
        stop();
        QEventLoop loop;
        QTimer::singleShot(AskAgainMilliseconds, &loop, &QEventLoop::quit);
        if (thread.isRunning())
            loop.exec(flags);
    }
    thread.wait();
}

} // namespace Model
