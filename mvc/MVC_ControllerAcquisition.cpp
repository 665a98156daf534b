#include "mvc/MVC_Controller.h"

#include "acquisition/AcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "mvc/CaseWork.h"
#include "mvc/IView.h"
#include "mvc/MVC_Model.h"
#include "platform/process/ProgramQuit.h"
#include "platform/settings/Settings.h"
#include "platform/sync/LatestValuePost.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/ModalSeam.h"

#include <QDir>
#include <QScopedValueRollback>

#include <exception>

namespace ModelViewController {

bool MVC_Controller::CasesFolderExists()
{
    return QDir(settings_->GetCasesFolder()).exists();
}

bool MVC_Controller::RefusedWhileRunning(const char* request)
{
    const bool running = acquisitionManager_->IsAcquisitionRunning();
    if (running)
        Tracer::PrintError("An acquisition or import is running; %s is refused.", request);
    else if (!RefusedWhileBusy(request))
        return false;
    view_->slotSelectDeviceCancel();
    return true;
}

void MVC_Controller::slotAcquisitionStarted()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotAcquisitionStarted");
    if (!CasesFolderExists()) {
        ShowProgramBox(QMessageBox::Critical, tr("Model.DefaultFolder.MessageTitle"),
            tr("Model.DefaultFolder.FolderDoesNotExist."), QMessageBox::Ok);
        view_->slotOptions();
        return;
    }
    if (OpenDatabase()) {
        if (CurrentState() != CaseWithNewData) {
            if (AskCloseOpenCase(tr("Model.File.Acqusition")))
                return;
            if (!SaveCase()) {
                view_->slotSelectDeviceCancel();
                return;
            }
        } else if (AskToSaveCase()) {
            return;
        }
    }
    emit signalAcquisitionStarted();
}

void MVC_Controller::slotStartAcquisitionAllData()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotStartAcquisitionAllData");
    StartAcquisition(false);
}

void MVC_Controller::slotStartAcquisitionTextualData()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotStartAcquisitionTextualData");
    StartAcquisition(true);
}

void MVC_Controller::StartAcquisition(bool textualData)
{
    if (RefusedWhileRunning(textualData ? "slotStartAcquisitionTextualData" : "slotStartAcquisitionAllData"))
        return;
    if (!CasesFolderExists()) {
        if (textualData)
            ShowCritical(tr("Acquisition.Error.Title", "A2"), tr("Acquisition.Error.CaseFolderNotExists", "A2"));
        else
            ShowCritical(tr("Acquisition.Error.Title", "A1"), tr("Acquisition.Error.CaseFolderNotExists", "A1"));
        return;
    }
    CreateCaseForRun([this, textualData] {
        acquisitionManager_->SetLogs(settings_->GetPluginLogs(), settings_->GetSerialLogs());
        Model::DatabaseModel* database = OpenDatabase();
        if (textualData)
            acquisitionManager_->StartAcqusitionTextualData(database);
        else
            acquisitionManager_->StartAcqusitionAllData(database);
        emit signalAcquisitionDataStarted();
    });
}

void MVC_Controller::CreateCaseForRun(std::function<void()> startRun)
{
    StopCaseWorkers();
    deviceManager_.Pause();
    const QString path = MakeNewCasePath(settings_->GetCasesFolder());
    emit signalBeforeCreateCase();
    model_->CreateNewCase(path, [this, startRun = std::move(startRun)](bool created) {
        if (!created)
            deviceManager_.Resume();
        else if (!Platform::ProgramQuitAsked())
            startRun();
    });
}

void MVC_Controller::slotAcquisitionIsAboutToStart(int pluginId)
{
    if (pluginId != PluginManager::PluginIdWindowsMobile)
        return;
    ShowProgramBox(QMessageBox::Information, tr("Acquisition.WarningWindowsMobile.Title"),
        tr("Acquisition.WarningWindowsMobile.Text"), QMessageBox::Ok);
}

void MVC_Controller::slotAbortAcqusitionProcess()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotAbortAcqusitionProcess");
    const int answer = ShowProgramBox(QMessageBox::Question, tr("Acquisition.AbortDialog.Title", "Acqusition"),
        tr("Acquisition.AbortQuestion", "Acqusition"), QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) {
        emit signalOnAbortAcqusition(false);
        return;
    }
    Tracer::PrintLevel1("Acquisition aborted.");
    emit signalOnAbortAcqusition(true);
    acquisitionManager_->Abort();
}

void MVC_Controller::slotAcquisitionFinished(const PluginManager::Status& status, const QString& result, const QString& action,
    const QString& advice, const QString& elapsedTime)
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotAcquisitionFinished");
    deviceManager_.Resume();
    const QString unsealed = SealOpenCase();
    // The run announced the kinds of the device's features; what it stored may hold others (messages among the
    // contacts, recovered files, a map among the files), which would otherwise stay out of reach until the case is
    // opened again.
    LoadAcquiredContents();
    emit signalAcquisitionOutcome({ status, result, action, advice, elapsedTime, unsealed });
}

QString MVC_Controller::SealOpenCase()
{
    Model::DatabaseModel* database = OpenDatabase();
    if (!database)
        return QString();
    QString reason;
    {
        // The hash reads the whole case, seconds on a big phone: the window takes the examiner's input meanwhile. The
        // case operations refuse, the close is put off until the program is idle, and a new run is refused while the
        // finished one still counts as running.
        const QScopedValueRollback<bool> busy(caseOperationRunning_, true);
        // A seal once begun is finished, a quit's included: a case left unsealed never validates. The Abort button
        // has nothing left to stop.
        view_->slotEnableCancel(false);
        ShowSealProgress(0);
        // The seal reports every percent, within milliseconds on a small case: the panel shows the latest report
        // once per turn of the loop, so that the window is not busy drawing each one while a close waits. Reports
        // that come after the wait die with their receiver, so that they never cover the run's outcome.
        Platform::LatestValuePost progress([this](int percent) { ShowSealProgress(percent); });
        connect(database, &Model::DatabaseModel::signalSealProgress, &progress, &Platform::LatestValuePost::Report,
            Qt::DirectConnection);
        try {
            reason = RunCaseWork(
                *database, [database] { return database->Seal(); }, QEventLoop::AllEvents);
        } catch (const std::exception& error) {
            reason = QString::fromLocal8Bit(error.what());
        } catch (...) {
            reason = QStringLiteral("unknown exception.");
        }
    }
    if (reason.isEmpty())
        return reason;
    Tracer::PrintError("Sealing the case failed: %s", reason.toUtf8().constData());
    // An unsealed case never validates: the examiner must not take that for tampering later.
    ShowProgramBox(QMessageBox::Critical, tr("Acquisition.SealFailed.Title"),
        tr("Acquisition.SealFailed.Text") + QStringLiteral("\n\n") + reason, QMessageBox::Ok);
    return reason;
}

void MVC_Controller::ShowSealProgress(int percent)
{
    view_->slotOnProgress(
        percent, QStringLiteral("Acquisition.Sealing.Progress"), QStringLiteral("Acquisition.Sealing.Topic"), QStringLiteral(""));
}

void MVC_Controller::LoadAcquiredContents()
{
    Model::DatabaseModel* database = OpenDatabase();
    if (!database)
        return;
    QList<uint32_t> contents;
    try {
        const QScopedValueRollback<bool> busy(caseOperationRunning_, true);
        contents = RunCaseWork(
            *database, [database] { return database->GetDatabaseContents(); }, QEventLoop::AllEvents);
    } catch (const std::exception& error) {
        Tracer::PrintError("The contents of the case were not read: %s", error.what());
        return;
    } catch (...) {
        Tracer::PrintError("The contents of the case were not read: unknown exception.");
        return;
    }
    model_->LoadContentFeatures(contents);
}

void MVC_Controller::StartImport(QString path, PluginManager::PluginIdEnum pluginId)
{
    if (RefusedWhileRunning("StartImport"))
        return;
    if (!CasesFolderExists()) {
        ShowProgramBox(QMessageBox::Critical, tr("Model.DefaultFolder.MessageTitle"),
            tr("Model.DefaultFolder.FolderDoesNotExist."), QMessageBox::Ok);
        emit signalStartingAcquisitionFailed();
        return;
    }
    if (OpenDatabase() && CurrentState() != CaseWithNewData && AskCloseOpenCase(tr("Model.OpenCaseDialog.Title", "Database3")))
        return;
    if (!SaveCase()) {
        view_->slotSelectDeviceCancel();
        return;
    }
    CreateCaseForRun([this, path, pluginId] {
        emit signalAcquisitionDataStarted();
        acquisitionManager_->SetLogs(settings_->GetPluginLogs(), settings_->GetSerialLogs());
        acquisitionManager_->StartImportAllData(path, OpenDatabase(), pluginId);
    });
}

} // namespace ModelViewController
