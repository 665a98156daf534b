#include "mvc/MVC_Controller.h"

#include "acquisition/AcquisitionManager.h"
#include "model/CaseFileAccess.h"
#include "model/DatabaseModel.h"
#include "model/detect/DetectorWrapper.h"
#include "model/validate/CaseValidator.h"
#include "mvc/IView.h"
#include "mvc/MVC_Constants.h"
#include "mvc/MVC_Model.h"
#include "mvc/SearchManager.h"
#include "platform/io/FileIdentity.h"
#include "platform/io/PathJoin.h"
#include "platform/links/SymbolicLinkHelper.h"
#include "platform/process/ProgramQuit.h"
#include "platform/settings/Settings.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/DialogsManager.h"
#include "widgets/FileDialogChoice.h"
#include "widgets/MessageBoxWithCheck.h"
#include "widgets/ModalSeam.h"
#include "widgets/WaitDialogWidget.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <optional>
#include <stdexcept>

namespace ModelViewController {

namespace {

    // A longer save path is refused before ".kr" is added.
    const int MaxSavePathLength = 254;
    const int RemoveTries = 5;
    // After a failed removal in the save questions and in DeleteCase (there after every try), and after a move.
    const int SaveQuestionRemovePause = 200;
    const int MoveRemovePause = 100;
    const int AbortAgainMilliseconds = 50;

    CaseFileSystem& FileSystem()
    {
        static CaseFileSystem fileSystem;
        return fileSystem;
    }

    // What the copying thread reports to and heeds.
    struct CaseCopyProgress {
        WaitDialogWidget* dialog;
        const std::atomic_bool* stopAsked;
    };

    // Runs on the copying thread; the share copied reaches the dialog queued. A quit or a close ends the copy at its
    // next chunk, whatever the case's size; the copy removes what it wrote.
    Platform::CopyProgressAnswer ReportCaseCopyProgress(uint64_t totalBytes, uint64_t copiedBytes, void* data)
    {
        const auto& progress = *static_cast<const CaseCopyProgress*>(data);
        WaitDialogWidget* dialog = progress.dialog;
        // An empty file is copied at once.
        const int percent = totalBytes == 0 ? 100 : static_cast<int>(static_cast<double>(copiedBytes) / totalBytes * 100);
        QMetaObject::invokeMethod(
            dialog, [dialog, percent] { dialog->SetProgress(percent); }, Qt::QueuedConnection);
        const bool stop = Platform::ProgramQuitAsked() || *progress.stopAsked;
        return stop ? Platform::CopyProgressAnswer::Cancel : Platform::CopyProgressAnswer::Continue;
    }

    // The case database can take such a path only through a symbolic link.
    bool IsOutsideLatin1(const QString& path)
    {
        return QString::fromLatin1(path.toLatin1()) != path;
    }

    // The open case's own path, where a save has nothing to copy.
    bool IsOwnPath(const QString& target, const QString& source)
    {
        return QDir::cleanPath(QFileInfo(target).absoluteFilePath()) == QDir::cleanPath(QFileInfo(source).absoluteFilePath());
    }

    // Whether the name leads to the file that was the case (CaseLifeCycle::IsCaseFileAt), with a log line of what is
    // left alone when it does not. name: how the file at the case's path is reached, which may be that path itself.
    bool StillTheCaseFile(Model::DatabaseModel* database, const QString& path, const QString& name, const char* leftAlone)
    {
        if (database && database->LifeCycle().IsCaseFileAt(name))
            return true;
        Tracer::PrintError("The case file is no longer at %s: %s.", path.toUtf8().constData(), leftAlone);
        return false;
    }

} // namespace

void MVC_Controller::SetCaseFileSystem(CaseFileSystem fileSystem)
{
    FileSystem() = std::move(fileSystem);
}

bool MVC_Controller::RefusedWhileBusy(const char* operation) const
{
    if (Platform::ProgramQuitAsked()) {
        Tracer::PrintError("The program is quitting; %s is refused.", operation);
        return true;
    }
    const bool busy = CaseOperationWaiting();
    if (busy)
        Tracer::PrintError("A case operation is running; %s is refused.", operation);
    return busy;
}

void MVC_Controller::ShowCritical(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, mainWindow_);
    RunModal(box);
}

bool MVC_Controller::OpenCaseReported(const QString& path)
{
    try {
        return model_->OpenCase(path);
    } catch (const std::exception& error) {
        Tracer::PrintError("Opening the case %s failed: %s", path.toUtf8().constData(), error.what());
    } catch (...) {
        Tracer::PrintError("Opening the case %s failed: unknown exception.", path.toUtf8().constData());
    }
    model_->ShowOpenRefusal(path, Model::CaseLifeCycle::OpenRefusal::Other);
    return false;
}

bool MVC_Controller::ReopenCase(const QString& path, bool newData)
{
    // A close that came during the copy ends the work with the case as a quit does: the case stays closed, at rest.
    if (caseCopyStopAsked_) {
        Tracer::PrintLevel1("The window was closed during the copy; the case stays closed: %s", path.toUtf8().constData());
        return false;
    }
    if (!StillTheCaseFile(model_->GetDatabaseModel(), path, path, "what is there now is not opened in its place")
        || !OpenCaseReported(path))
        return false;
    // Opening forgets the mark; without it the close would not ask to save the data again.
    Model::DatabaseModel* database = OpenDatabase();
    if (database && newData)
        database->MarkNewData();
    return true;
}

QString MVC_Controller::WhereTheCaseIs() const
{
    Model::DatabaseModel* database = model_->GetDatabaseModel();
    if (!database)
        return QString();
    const QString path = database->GetDatabasePath();
    if (database->LifeCycle().IsCaseFileAt(path))
        return path;
    const std::optional<Model::MovedCase> moved = database->LifeCycle().LastMove();
    return moved ? moved->now : QString();
}

void MVC_Controller::StopCaseWorkers()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::StopCaseWorkers");
    // The joins deliver this thread's queued signals, among them a view's request for another case operation.
    const QScopedValueRollback<bool> busy(caseOperationRunning_, true);
    searchManager_->Stop();
    // Asked again until the run has ended: a run that has not begun yet clears the cancel flag when it begins.
    Validator::CaseValidator& validator = *caseValidator_;
    Platform::JoinThread(validator, [&validator] { validator.slotOnCancelValidate(); });
    AbortExport();
    model_->StopExportTask();
    model_->StopLoaders();
}

void MVC_Controller::AbortAcquisition()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::AbortAcquisition");
    Acquisition::AcquisitionManager& manager = *acquisitionManager_;
    if (!manager.IsAcquisitionRunning())
        return;
    Tracer::PrintLevel1("Aborting acquisition");
    manager.Abort();
    // A run that has not begun yet clears the abort when it begins, and one without a session yet has no plug-in
    // to tell: asked again until the run has ended.
    QTimer again;
    QObject::connect(&again, &QTimer::timeout, &manager, [&manager] { manager.Abort(); });
    again.start(AbortAgainMilliseconds);
    // A question that the plug-in still waits on reaches the view meanwhile; the run ends once it is answered.
    // The manager clears its flag right after the completion's receivers have run.
    Platform::WaitUntil(&manager, &Acquisition::AcquisitionManager::signalAcquisitionCompleted,
        [&manager] { return !manager.IsAcquisitionRunning(); });
}

QString MVC_Controller::MakeNewCasePath(const QString& folder)
{
    const std::string word = MVC_Constants::Instance()->CaseWord().toStdString();
    for (int number = 1;; ++number) {
        const QString path
            = QString::fromStdString(Platform::JoinPath(folder.toStdString(), word + ' ' + std::to_string(number) + ".kr"));
        if (!QFile::exists(path))
            return path;
    }
}

void MVC_Controller::OpenCaseFile(const QString& path)
{
    // A link that leads nowhere, or round in a loop, is there: the open refuses it and says why.
    const QFileInfo entry(path);
    if (!(entry.exists() || entry.isSymLink()) || RefusedWhileBusy("OpenCaseFile"))
        return;
    StopCaseWorkers();
    OpenCaseReported(path);
}

bool MVC_Controller::CheckNonLatinPathSupport(const QString& path, bool forOpening)
{
    const int support = FileSystem().CheckLinkSupport();
    if (support == SymbolicLinkHelper::Supported)
        return true;
    QString text;
    if (support == SymbolicLinkHelper::SystemNotSupported)
        text = tr("Model.Error.UnicodeCaseNotSupported.Message");
    else if (support == SymbolicLinkHelper::VolumeNotSupported)
        text = forOpening ? tr("Model.Error.InvalidVolumeOpen.Text") : tr("Model.Error.InvalidVolumeSave.Text");
    else
        text = forOpening ? tr("Model.Error.CanNotOpen.Text")
                          : tr("Model.SavingDataDialog.Error.CantSaveWorkspace") + QLatin1Char(' ') + path;
    ShowCritical(tr("Model.Error.Title"), text);
    return false;
}

bool MVC_Controller::AskCloseOpenCase(const QString& title)
{
    Model::DatabaseModel* database = OpenDatabase();
    if (!database || CaseIsEmpty(*database) || !settings_->GetShowMessageOpenCase())
        return false;
    const MVC_Constants& constants = *MVC_Constants::Instance();
    MessageBoxWithCheck box(constants.styleSheetRoot + view_->GetEditionFolder() + QStringLiteral("MessageBoxWithCheck.qss"),
        QMessageBox::Question, title, constants.questionCloseCaseBeforeNewOperation, QMessageBox::Yes | QMessageBox::No,
        mainWindow_);
    box.PushBackCheckBox(constants.notShowAgainText, true);
    const int answer = RunModal(box);
    // A box that the quit ended answered nothing: neither consent nor a choice to keep.
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return true;
    settings_->SetShowMessageOpenCase(box.GetCheckBoxStatusByText(constants.notShowAgainText) == Qt::Unchecked);
    return answer != QMessageBox::Yes;
}

QString MVC_Controller::ChooseCaseToOpen()
{
    for (;;) {
        const std::shared_ptr<QFileDialog> dialog = view_->GetDialogsManager()->GetOpenCaseDialog();
        const QString path = RunUntilChosen(*dialog);
        settings_->SetOpenDialogState(dialog->saveState());
        if (path.isEmpty())
            return path;
        if (IsOutsideLatin1(path) && !CheckNonLatinPathSupport(path, true))
            continue;
        if (IsNetworkPath(path)) {
            ShowCritical(tr("Model.Error.InvalidPath.Title", "1"), tr("Model.Error.InvalidPath.Text", "1"));
            continue;
        }
        return path;
    }
}

void MVC_Controller::slotOpenFile()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotOpenFile");
    if (RefusedWhileBusy("slotOpenFile"))
        return;
    const QString path = ChooseCaseToOpen();
    if (path.isEmpty())
        return;
    if (OpenDatabase()) {
        if (CurrentState() != CaseWithNewData) {
            if (AskCloseOpenCase(tr("Model.OpenCaseDialog.Title", "Database2")))
                return;
        } else if (AskToSaveCase()) {
            return;
        }
    }
    settings_->SetLastOpenDir(QFileInfo(path).absolutePath());
    StopCaseWorkers();
    OpenCaseReported(path);
}

int MVC_Controller::AskSaveQuestion(const QString& title)
{
    CustomMessageBox box(QMessageBox::Question, title, MVC_Constants::Instance()->questionSaveData,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, mainWindow_);
    box.setDefaultButton(QMessageBox::Yes);
    return RunModal(box);
}

bool MVC_Controller::RemoveCaseFile(Model::DatabaseModel& database, int pauseMilliseconds, bool pauseAfterEveryTry)
{
    const QString path = database.GetDatabasePath();
    if (path.isEmpty())
        return false;
    // Unlinking a big case file takes long, and so do the pauses: they run on a pool thread while this thread's
    // events go on, the examiner's input too. The case is closed, and the case operations refuse meanwhile.
    const QScopedValueRollback<bool> busy(caseOperationRunning_, true);
    const QFuture<bool> removal = QtConcurrent::run([&database, path, pauseMilliseconds, pauseAfterEveryTry] {
        for (int attempt = 0; attempt < RemoveTries; ++attempt) {
            // Looked at before every try: a file put at the path meanwhile is not the case.
            if (!StillTheCaseFile(&database, path, path, "nothing is removed"))
                return false;
            const bool removed = FileSystem().RemoveFile(path);
            if (!removed || pauseAfterEveryTry)
                QThread::msleep(static_cast<unsigned long>(pauseMilliseconds));
            if (removed)
                return true;
        }
        Tracer::PrintError("The case file %s could not be removed.", path.toUtf8().constData());
        return false;
    });
    Platform::WaitForFuture(removal, QEventLoop::AllEvents);
    return removal.result();
}

void MVC_Controller::DiscardCase()
{
    StopCaseWorkers();
    Model::DetectorWrapper::FreeInstance();
    Model::DatabaseModel* database = model_->GetDatabaseModel();
    database->Close();
    RemoveCaseFile(*database, SaveQuestionRemovePause, false);
}

bool MVC_Controller::SaveCase()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::SaveCase");
    if (RefusedWhileBusy("SaveCase"))
        return false;
    Model::DatabaseModel* database = OpenDatabase();
    if (!database)
        return true;
    const bool empty = CaseIsEmpty(*database);
    if (!empty && CurrentState() == CaseWithNewData) {
        switch (AskSaveQuestion(tr("Model.SaveDataDilog.Title", "5"))) {
        case QMessageBox::Yes:
            SaveCaseToDisk(false, true);
            return true;
        case QMessageBox::No:
            DiscardCase();
            return true;
        default:
            return false;
        }
    }
    if (empty)
        DiscardCase();
    return true;
}

bool MVC_Controller::AskToSaveCase()
{
    if (RefusedWhileBusy("AskToSaveCase"))
        return true;
    switch (AskSaveQuestion(tr("Model.SavingDataDialog.Title", "4"))) {
    case QMessageBox::Yes:
        AbortAcquisition();
        return !SaveCaseToDisk(false, true);
    case QMessageBox::No:
        // The case file goes: an acquisition must not go on writing into it.
        AbortAcquisition();
        DiscardCase();
        return false;
    default:
        // Cancel, or a box that the quit ended.
        return true;
    }
}

void MVC_Controller::slotSaveCase()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotSaveCase");
    if (RefusedWhileBusy("slotSaveCase") || !OpenDatabase())
        return;
    if (!SaveCaseToDisk(true, CurrentState() == CaseWithNewData))
        return;
    CustomMessageBox box(QMessageBox::Information, tr("Model.SavedCase.MessageTitle"),
        tr("Model.SavedCase.OpenFromSavedLocation."), QMessageBox::Ok, mainWindow_);
    RunModal(box);
}

QString MVC_Controller::ChooseSaveTarget(const QString& source)
{
    for (;;) {
        const std::shared_ptr<QFileDialog> dialog = view_->GetDialogsManager()->GetSaveDataDialog();
        dialog->selectFile(QFileInfo(source).completeBaseName());
        QString target = RunUntilChosen(*dialog);
        settings_->SetSaveDialogState(dialog->saveState());
        if (target.isEmpty())
            return target;
        if (IsOutsideLatin1(target) && !CheckNonLatinPathSupport(target, false))
            continue;
        if (IsNetworkPath(target)) {
            ShowCritical(tr("Model.Error.InvalidPath.Title", "2"), tr("Model.Error.InvalidPath.Text", "2"));
            continue;
        }
        if (target.size() > MaxSavePathLength) {
            ShowCritical(tr("Model.SavingDataDialog.Title", "3"), tr("Model.Error.LongFullPath.Text"));
            continue;
        }
        // Case-sensitive on purpose: "case.kr.bak" stays as it is, "case.KR" becomes "case.KR.kr".
        if (!target.contains(QLatin1String(".kr")))
            target += QLatin1String(".kr");
        if (IsOwnPath(target, source))
            return target;
        // Another name of the open case, through a link or a mount, or the name it was moved to while open, is neither
        // removed nor taken for the case's own path, where nothing would move: the examiner is told that it is the
        // open case.
        Model::DatabaseModel* database = model_->GetDatabaseModel();
        if (Platform::NameSameFile(target, source) || (database && database->LifeCycle().IsCaseFileAt(target))) {
            model_->ShowOpenCaseItselfMessage();
            continue;
        }
        // A file that could be removed is gone now.
        if (QFileInfo::exists(target) && !FileSystem().RemoveFile(target)) {
            model_->ShowCannotSaveMessage();
            continue;
        }
        return target;
    }
}

bool MVC_Controller::SaveCaseToDisk(bool reopen, bool deleteSource)
{
    TRACE_METHOD("ModelViewController::MVC_Controller::SaveCaseToDisk");
    if (RefusedWhileBusy("SaveCaseToDisk"))
        return false;
    Model::DetectorWrapper::FreeInstance();
    Model::DatabaseModel* database = model_->GetDatabaseModel();
    const QString source = database ? database->GetDatabasePath() : QString();
    const QString target = ChooseSaveTarget(source);
    if (target.isEmpty())
        return false;
    const bool sameFile = IsOwnPath(target, source);
    if (sameFile && reopen)
        return true;
    const bool newData = CurrentState() == CaseWithNewData;
    StopCaseWorkers();
    CloseCase();
    settings_->SetLastSaveDir(QFileInfo(sameFile ? source : target).absolutePath());
    if (sameFile)
        return true;
    if (!CopyCaseWithProgress(source, target)) {
        ReopenCase(source, newData);
        return false;
    }
    if (deleteSource && database)
        RemoveCaseFile(*database, MoveRemovePause, false);
    return reopen ? OpenCaseReported(target) : true;
}

bool MVC_Controller::CopyCaseWithProgress(const QString& source, const QString& target)
{
    caseCopyStopAsked_ = false;
    // The file that was the case is copied, through its own descriptor, and no other file that its path leads to now.
    const Model::CaseFile caseFile(source);
    if (!StillTheCaseFile(model_->GetDatabaseModel(), source, caseFile.Name(), "nothing is copied from its path"))
        return false;
    WaitDialogWidget dialog(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    dialog.SetText(tr("Controller.SaveCase.PleaseWaitText"));
    dialog.SetProgress(-1);
    // The window stays the examiner's while the copy runs, and keeps the focus: its close (Alt+F4, File → Exit) ends
    // the copy at its next chunk (CloseEvent), as a signal does; so does Alt+F4 on this dialog. Case operations asked
    // meanwhile are refused (RefusedWhileBusy).
    dialog.ShowBeside(mainWindow_);
    int result = Platform::CopyFailed;
    {
        const QScopedValueRollback<bool> busy(caseOperationRunning_, true);
        const QScopedValueRollback<bool> copying(caseCopyRunning_, true);
        CaseCopyProgress progress { &dialog, &caseCopyStopAsked_ };
        const QFuture<int> copy = QtConcurrent::run([from = caseFile.Name(), target, &progress] {
            return FileSystem().CopyFile(from, target, &ReportCaseCopyProgress, &progress);
        });
        Platform::WaitForFuture(copy, QEventLoop::AllEvents);
        result = copy.result();
    }
    dialog.CloseDialog();
    if (result == Platform::CopySucceeded)
        return true;
    // The program ends or the window closes: a copy that this cut short is no failure to tell.
    if (Platform::ProgramQuitAsked() || caseCopyStopAsked_)
        return false;
    QString reason;
    if (result == Platform::CopyDiskFull)
        reason = tr("Model.SavingDataDialog.Error.DiskSpace");
    else if (result == Platform::CopyAccessDenied)
        reason = tr("Model.SavingDataDialog.Error.DontHavePerm");
    else
        reason = tr("Model.SavingDataDialog.Error.Unknown");
    emit signalShowMessage(tr("Model.SavingDataDialog.Title", "3"),
        tr("Model.SavingDataDialog.Error.CantSaveWorkspace") + QLatin1Char(' ') + target + QStringLiteral(". ") + reason,
        MessageIcon::Critical);
    return false;
}

void MVC_Controller::CloseCase()
{
    view_->ClearGridTabs();
    model_->ClearModels();
    if (Model::DatabaseModel* database = model_->GetDatabaseModel())
        database->Close();
}

void MVC_Controller::RemoveLocalCase()
{
    throw std::runtime_error("Not implemented");
}

void MVC_Controller::slotDeleteCase()
{
    DeleteOpenCase();
}

bool MVC_Controller::DeleteOpenCase()
{
    if (RefusedWhileBusy("slotDeleteCase"))
        return false;
    StopCaseWorkers();
    Model::DetectorWrapper::FreeInstance();
    model_->ClearModels();
    return DeleteCase(model_);
}

bool MVC_Controller::DeleteCase(const std::shared_ptr<MVC_Model>& model)
{
    TRACE_METHOD("ModelViewController::MVC_Controller::DeleteCase");
    StopCaseWorkers();
    Model::DatabaseModel* database = model->GetDatabaseModel();
    if (!database || database->GetDatabasePath().isEmpty())
        return true;
    // A connection can be closed only on its own thread: this one's goes before the pool work starts.
    database->Close();
    if (RemoveCaseFile(*database, SaveQuestionRemovePause, true))
        return true;
    // Gone already, unless the close found the case elsewhere.
    const std::optional<Model::MovedCase> moved = database->LifeCycle().LastMove();
    return !Platform::IdentityOfPath(QFile::encodeName(database->GetDatabasePath()).toStdString()) && (!moved || moved->deleted);
}

} // namespace ModelViewController
