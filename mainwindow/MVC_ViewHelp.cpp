/*
 * Opens the manual with the desktop's application for its type, or tells the examiner why that
 * failed.
 */
#include "mainwindow/MVC_View.h"

#include "mainwindow/VelmoraKR.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/DocumentOpener.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/ModalSeam.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include <cerrno>

namespace ModelViewController {

namespace {

    // The shell's answers that the messages tell apart: a missing file, and a file type no application opens.
    constexpr int FileNotFound = 2;
    constexpr int NoAssociation = 31;
    constexpr int OpenerFailed = 0;

} // namespace

void MVC_View::slotShowHelp()
{
    TRACE_METHOD("ModelViewController::MVC_View::slotShowHelp");
    const QString path = QString::fromStdString(Utilities::Common::GetModuleFolder()) + QStringLiteral("/Help/")
        + QString::fromStdU16String(GetManualFileName());
    // Holds unless the file exists, so a missing manual goes straight to the message below.
    int result = FileNotFound;
    if (QFileInfo(path).isFile()) {
        // Looked up before opening, so that a missing viewer gets a message of its own.
        if (ApplicationsForMimeType(QMimeDatabase().mimeTypeForFile(path).name(), xdgFolders_).isEmpty())
            result = NoAssociation;
        else if (documentOpener_->Open(path))
            return;
        else
            result = OpenerFailed;
    }
    // Copied at once, because tracing and the message box may change errno.
    const int lastError = errno;
    Tracer::PrintError("Error openning the Help File. Result = %d", result);
    Tracer::PrintLevel1("Last Error = %d", lastError);
    // A missing file and a failed opener share the general text; only the trace tells them apart
    // by number.
    const QString text
        = result == NoAssociation ? tr("Menu.Help.HelpOpen.Message.AdobeAcrobatAbsent") : tr("Menu.Help.HelpOpen.Message.Base");
    CustomMessageBox box(QMessageBox::Information, tr("Menu.Help.HelpOpen.Title"), text, QMessageBox::Ok, mainWindow_);
    RunModal(box);
}

} // namespace ModelViewController
