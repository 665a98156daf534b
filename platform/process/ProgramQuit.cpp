/*
 * Latches the quit in an atomic flag and queues the first request to the application object's own
 * thread.
 */
#include "platform/process/ProgramQuit.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>

namespace Platform {
namespace {

    std::atomic<bool> quitAsked { false };

} // namespace

void AskProgramQuit()
{
    if (quitAsked.exchange(true))
        return;
    // Without an application object nothing is queued and only the flag records the request.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

bool ProgramQuitAsked()
{
    return quitAsked;
}

} // namespace Platform
