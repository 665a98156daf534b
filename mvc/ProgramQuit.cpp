/*
 * Keeps a process-wide flag and posts the quit to the application object's thread.
 */
#include "mvc/ProgramQuit.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <atomic>

namespace ModelViewController {
namespace {

    std::atomic<bool> quitAsked { false };

} // namespace

void AskProgramQuit()
{
    // Set before the quit is posted, so a flow it wakes already reads true.
    quitAsked = true;
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            application, [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

bool ProgramQuitAsked()
{
    return quitAsked;
}

} // namespace ModelViewController
