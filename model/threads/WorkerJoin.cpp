#include "model/threads/WorkerJoin.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace Model {

namespace {

const int AskAgainMilliseconds = 50;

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
        QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(AskAgainMilliseconds, &loop, &QEventLoop::quit);
        if (thread.isRunning())
            loop.exec(flags);
    }
    thread.wait();
}

} // namespace Model
