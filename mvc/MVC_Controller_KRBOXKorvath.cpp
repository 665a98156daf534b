#include "mvc/MVC_Controller_KRBOX.h"

#include "model/DatabaseModel.h"
#include "platform/settings/Settings.h"
#include "platform/tracing/Tracing.h"

namespace ModelViewController {

void MVC_Controller_KRBOX::slotOnExportToKorvath()
{
    TRACE_METHOD("ModelViewController::MVC_Controller_KRBOX::slotOnExportToKorvath");
    if (RefusedWhileBusy("slotOnExportToKorvath"))
        return;
    const QString program = KorvathProgram();
    if (program.isEmpty()) {
        ShowKorvathNotFound();
        return;
    }
    Model::DatabaseModel* database = OpenDatabase();
    if (!database)
        return;
    const QString source = database->GetDatabasePath();
    const QString copy = MakeNewCasePath(settings_->GetCasesFolder());
    // The copy handed to Korvath saves nothing for this program.
    const bool newData = CurrentState() == CaseWithNewData;
    // Closed for the copy, so that the copy is consistent; no worker may still read the case then.
    StopCaseWorkers();
    CloseCase();
    const bool copied = CopyCaseWithProgress(source, copy);
    ReopenCase(source, newData);
    if (copied && !StartKorvath(program, copy))
        ShowKorvathNotFound();
}

void MVC_Controller_KRBOX::ShowKorvathNotFound()
{
    ShowProgramBox(QMessageBox::Information, tr("Workspace.ExportToKorvath.Title"),
        tr("Workspace.ExportToKorvath.ErrorNotFoundKR"), QMessageBox::Ok);
}

} // namespace ModelViewController
