#include "mvc/MVC_Controller.h"

#include "model/DatabaseModel.h"
#include "mvc/IMainWindowServices.h"
#include "mvc/MVC_Model.h"
#include "platform/launch/ChildProcess.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QFileInfo>
#include <QSettings>

namespace ModelViewController {

namespace {

    const char* const KorvathExecutable = "Korvath.exe";

} // namespace

QString MVC_Controller::KorvathProgram()
{
    // Only the system's scope: any process of the examiner's could write the user's.
    QSettings installation(
        QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Halvorn Corporation"), QStringLiteral("Korvath"));
    installation.setFallbacksEnabled(false);
    const QString folder = installation.value(QStringLiteral("Path")).toString();
    if (folder.isEmpty())
        return QString();
    const QString program
        = folder + (folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + QLatin1String(KorvathExecutable);
    const QFileInfo file(program);
    return file.isFile() && file.isExecutable() ? program : QString();
}

bool MVC_Controller::StartKorvath(const QString& program, const QString& casePath)
{
    // Started as a program, never through a shell.
    if (Platform::StartDetached(program, { casePath }, QFileInfo(program).path()) > 0)
        return true;
    Tracer::PrintError("KR was not launched");
    return false;
}

void MVC_Controller::slotOnExportToKorvath()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotOnExportToKorvath");
    // The case closes on the way: not from under an operation that waits on it.
    if (RefusedWhileBusy("slotOnExportToKorvath"))
        return;
    const QString title = tr("Workspace.ExportToKorvath.Title");
    const QString program = KorvathProgram();
    if (program.isEmpty()) {
        ShowProgramBox(QMessageBox::Information, title, tr("Workspace.ExportToKorvath.ErrorNotFoundKR"), QMessageBox::Ok);
        return;
    }
    Model::DatabaseModel* database = OpenDatabase();
    if (!database) {
        Tracer::PrintError("Invalid model state");
        return;
    }
    if (CurrentState() == CaseWithNewData) {
        ShowProgramBox(QMessageBox::Information, title, tr("Workspace.ExportToKorvath.SaveTheCase.Text"), QMessageBox::Ok);
        return;
    }
    if (ShowProgramBox(
            QMessageBox::Question, title, tr("Workspace.ExportToKorvath.LaunchKRQuestion"), QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // Korvath gets the file that is the case, at rest, where it lies now: its path may lead to another file, or to
    // none, when it was moved or replaced while open. The close tells the examiner where it went; when no name leads
    // to it any more, nothing is handed over and the program stays.
    StopCaseWorkers();
    CloseCase();
    const QString casePath = WhereTheCaseIs();
    if (casePath.isEmpty()) {
        Tracer::PrintError(
            "The case file is no longer at %s: nothing is handed to Korvath.", database->GetDatabasePath().toUtf8().constData());
        ShowProgramBox(QMessageBox::Warning, title, tr("Workspace.ExportToKorvath.CaseGone.Text"), QMessageBox::Ok);
        return;
    }
    if (auto* services = dynamic_cast<IMainWindowServices*>(mainWindow_))
        services->ReleaseInstanceLocks();
    // Closes even when Korvath did not start (StartKorvath logs that): without its locks this program would run
    // beside a second instance, both writing one log.
    StartKorvath(program, casePath);
    emit signalOnClose();
}

} // namespace ModelViewController
