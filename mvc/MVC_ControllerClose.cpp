#include "mvc/MVC_Controller.h"

#include "acquisition/AcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "model/detect/DetectorWrapper.h"
#include "model/validate/CaseValidator.h"
#include "mvc/MVC_Constants.h"
#include "mvc/MVC_Model.h"
#include "mvc/Update.h"
#include "platform/launch/ChildProcess.h"
#include "platform/process/ProgramQuit.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/ModalSeam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QThread>
#include <QTimer>

namespace ModelViewController {

namespace {

    // After each failed removal of a case file that the examiner chose not to keep.
    const int DiscardRemovePause = 100;
    // How often a close that came during a case operation's wait looks whether the program is idle again.
    const int CloseAgainMilliseconds = 50;

} // namespace

bool MVC_Controller::CaseOperationWaiting() const
{
    return caseOperationRunning_ || model_->IsCaseTaskRunning();
}

bool MVC_Controller::IdleInTheMainLoop() const
{
    // A timer fires inside every nested loop too (a question's, a wait's): the flow that runs it is not done yet.
    return QThread::currentThread()->loopLevel() <= 1 && !QApplication::activeModalWidget() && !QApplication::activePopupWidget()
        && !CaseOperationWaiting();
}

void MVC_Controller::AskCloseAgainWhenIdle()
{
    closeAgain_.start(CloseAgainMilliseconds);
}

void MVC_Controller::LookWhetherToCloseAgain()
{
    // The program's own quit closes the case after the loop; a close asked now would only come in its way.
    if (Platform::ProgramQuitAsked())
        return;
    if (!IdleInTheMainLoop()) {
        AskCloseAgainWhenIdle();
        return;
    }
    emit signalOnClose();
}

void MVC_Controller::CloseEvent(QCloseEvent* event)
{
    TRACE_METHOD("ModelViewController::MVC_Controller::CloseEvent");
    // Closing now would take the case from under the operation that waits: its wait delivers signals, and the seal's
    // wait the examiner's input too. A running copy of the case ends at its next chunk instead of running to its end.
    if (CaseOperationWaiting()) {
        Tracer::PrintError("A case operation is running; the close is asked again once it has ended.");
        if (caseCopyRunning_)
            caseCopyStopAsked_ = true;
        event->ignore();
        if (!closeAgain_.isActive())
            AskCloseAgainWhenIdle();
        return;
    }
    if (acquisitionManager_->IsAcquisitionRunning()
        && ShowProgramBox(QMessageBox::Question, tr("Acquisition.AbortDialog.Title", "Acquisition"),
               tr("MVC_Controller.ReallyStopAcquisition.Question"), QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes) {
        event->ignore();
        FinishPendingUpdate(false);
        return;
    }
    if (OpenDatabase() && CurrentState() == CaseWithNewData) {
        AbortAcquisition();
        Model::DetectorWrapper::FreeInstance();
        slotOnStopSearch();
        const int answer = ShowProgramBox(QMessageBox::Question, tr("Model.SavingDataDialog.Title", "4"),
            MVC_Constants::Instance()->questionSaveDataBeforeClose, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::Yes);
        // A validation waiting on its corrupted-case question must be answered and ended before the case goes.
        if (answer != QMessageBox::Cancel)
            StopCaseWorkers();
        OnSaveQuestionAnswer(answer, event);
        // Every worker that reads the case has been joined on an accepted close: this wait finds the validator ended.
        if (event->isAccepted())
            caseValidator_->WaitForEnd();
    } else {
        CloseForGood();
    }
    FinishPendingUpdate(event->isAccepted());
}

void MVC_Controller::CloseCaseAtQuit()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::CloseCaseAtQuit");
    CloseForGood();
}

void MVC_Controller::CloseForGood()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::CloseForGood");
    // A run's case still being made is closed once it is there; its run does not begin (CreateCaseForRun).
    model_->WaitForCreation();
    AbortAcquisition();
    Model::DetectorWrapper::FreeInstance();
    if (OpenDatabase()) {
        StopCaseWorkers();
        CloseCase();
    }
    // Every worker that reads the case has been joined: this wait finds the validator ended.
    caseValidator_->WaitForEnd();
}

void MVC_Controller::OnSaveQuestionAnswer(int answer, QCloseEvent* event)
{
    switch (answer) {
    case QMessageBox::Yes:
        if (!SaveCaseToDisk(false, true))
            event->ignore();
        break;
    case QMessageBox::No:
        CloseCase();
        RemoveCaseFile(*model_->GetDatabaseModel(), DiscardRemovePause, false);
        break;
    case QMessageBox::Cancel:
        event->ignore();
        break;
    default:
        break;
    }
}

void MVC_Controller::FinishPendingUpdate(bool closing)
{
    if (!updateDialog_ || !updateDialog_->GetPendingUpdater() || updaterStarted_)
        return;
    if (!closing) {
        updateDialog_->DiscardPendingUpdater();
        return;
    }
    // The dialog may still be in its modal run here: it stays, and with it the folder the updater works in.
    updaterStarted_ = true;
    const UpdaterCommand& updater = *updateDialog_->GetPendingUpdater();
    Tracer::PrintLevel1("Starting the updater.");
    if (Platform::StartDetached(updater.program, updater.arguments) <= 0)
        Tracer::PrintError("The updater %s could not be started.", updater.program.toUtf8().constData());
}

} // namespace ModelViewController
