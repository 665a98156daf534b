/*
 * Passes the window's requests to the edition's controller, does nothing with them when there is
 * none, and keeps the title.
 */
#include "mainwindow/VelmoraKR.h"

#include <QCloseEvent>

void VelmoraKR::OpenCaseFile(const QString& path)
{
    if (controller.controller)
        controller.OpenCaseFile(path);
}

void VelmoraKR::ScheduleUpdateQuestion()
{
    if (controller.controller)
        controller.ScheduleUpdateQuestion();
}

void VelmoraKR::CloseCaseAtQuit()
{
    if (controller.controller && controller.CloseCaseAtQuit)
        controller.CloseCaseAtQuit();
}

void VelmoraKR::SetTitleFromPath(const QString& path)
{
    // The copy is needed because replace changes its string in place: C:\Cases\a shows as
    // C:/Cases/a.
    setWindowTitle(tr("VelmoraKR.Title") + QStringLiteral(" - ") + QString(path).replace('\\', '/'));
}

void VelmoraKR::SetTitleWithoutCase()
{
    setWindowTitle(tr("VelmoraKR.Title"));
}

void VelmoraKR::slotOnClose()
{
    close();
}

void VelmoraKR::closeEvent(QCloseEvent* event)
{
    // The controller accepts (the window closes) or ignores; without one the event stays accepted.
    if (controller.controller)
        controller.CloseEvent(event);
    // Asked only after the controller has answered, so a refused close emits nothing.
    if (event->isAccepted())
        emit signalClosed();
}
