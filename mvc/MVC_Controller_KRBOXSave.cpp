#include "mvc/MVC_Controller_KRBOX.h"

#include "model/DatabaseModel.h"
#include "model/detect/DetectorWrapper.h"
#include "mvc/IView.h"
#include "mvc/MVC_Model.h"
#include "platform/tracing/Tracing.h"

#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QScopedValueRollback>

#include <utility>

namespace ModelViewController {

bool MVC_Controller_KRBOX::SaveThroughView()
{
    const bool open = OpenDatabase() != nullptr;
    savedToDrive_ = false;
    view_->slotSaveCaseClicked();
    if (std::exchange(savedToDrive_, false))
        return true;
    // The wait for a drive was cancelled, the copy declined or failed: the case is neither on a drive nor deleted,
    // and the program may be about to end. The examiner learns where to find it: where it lies now, when it was moved
    // while open; a case that no name leads to any more was told at its close.
    const QString stays = open ? WhereTheCaseIs() : QString();
    if (!stays.isEmpty())
        ShowProgramBox(QMessageBox::Information, tr("Case.NotSavedToDrive.Title"),
            tr("Case.NotSavedToDrive.Text") + QStringLiteral("\n\n") + QDir::toNativeSeparators(stays), QMessageBox::Ok);
    return false;
}

bool MVC_Controller_KRBOX::AskToSaveCase()
{
    if (RefusedWhileBusy("AskToSaveCase"))
        return true;
    switch (AskSaveQuestion(tr("Model.SavingDataDialog.Title", "4"))) {
    case QMessageBox::Yes:
        // The case file is copied, then goes: an acquisition must not go on writing into it.
        AbortAcquisition();
        if (SaveThroughView())
            RemoveLocalCase();
        return false;
    case QMessageBox::No:
        AbortAcquisition();
        view_->slotOnDeleteCase();
        return false;
    default:
        // Cancel, or a box that the quit ended.
        return true;
    }
}

void MVC_Controller_KRBOX::OnSaveQuestionAnswer(int answer, QCloseEvent* event)
{
    switch (answer) {
    case QMessageBox::Yes: {
        const bool saved = SaveThroughView();
        CloseCase();
        if (saved)
            RemoveLocalCase();
        break;
    }
    case QMessageBox::No:
        view_->slotOnDeleteCase();
        CloseCase();
        break;
    case QMessageBox::Cancel:
        event->ignore();
        break;
    default:
        break;
    }
}

void MVC_Controller_KRBOX::RemoveLocalCase()
{
    view_->slotOnDeleteCase();
}

void MVC_Controller_KRBOX::slotSaveCaseKRBOX(const QFileInfo& drive)
{
    TRACE_METHOD("ModelViewController::MVC_Controller_KRBOX::slotSaveCaseKRBOX");
    if (RefusedWhileBusy("slotSaveCaseKRBOX"))
        return;
    // The question and the copy's wait let the examiner's input through.
    const QScopedValueRollback<bool> busy(caseOperationRunning_, true);
    if (ShowProgramBox(QMessageBox::Information, tr("Save.To.USB"), tr("Cancel.Save.To.USB"), QMessageBox::Ok | QMessageBox::No)
        != QMessageBox::Ok)
        return;
    Model::DetectorWrapper::FreeInstance();
    Model::DatabaseModel* database = OpenDatabase();
    if (!database || drive.filePath().isEmpty())
        return;
    const QString source = database->GetDatabasePath();
    const bool newData = CurrentState() == CaseWithNewData;
    // No worker may still read the case when it closes.
    StopCaseWorkers();
    model_->ClearModels();
    const QString target = drive.absoluteFilePath() + GenerateCaseName();
    std::shared_ptr<QDialog> dialog;
    emit signalSaveCaseStart(dialog);
    database->Close();
    const bool copied = CopyCaseWithProgress(source, target);
    // The local case holds data unsaved until a copy is on the drive.
    ReopenCase(source, newData && !copied);
    if (!copied)
        return;
    savedToDrive_ = true;
    emit signalSaveCaseDone(dialog, target);
}

void MVC_Controller_KRBOX::slotDeleteCase()
{
    TRACE_METHOD("ModelViewController::MVC_Controller_KRBOX::slotDeleteCase");
    std::shared_ptr<QDialog> dialog;
    emit signalCaseDeleteStart(dialog);
    if (DeleteOpenCase())
        emit signalCaseDeleteDone(dialog);
    else
        emit signalCaseDeleteError(dialog);
}

} // namespace ModelViewController
