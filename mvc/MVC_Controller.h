#pragma once

#include "autodetect/DeviceManager.h"
#include "mvc/AcquisitionOutcome.h"
#include "mvc/CaseFileSystem.h"
#include "mvc/DataBaseModelState.h"
#include "mvc/MessageIcon.h"
#include "mvc/SearchManager.h"
#include "pluginmanager/contract/PluginId.h"
#include "pluginmanager/contract/Status.h"

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

class ExportManager;
class QCloseEvent;
class QWidget;
class Settings;
class Update;

namespace Acquisition {
class AcquisitionManager;
}
namespace Autodetect {
class IWatcherFactory;
}
namespace Model {
class DatabaseModel;
}
namespace Ui {
class VelmoraKRClass;
}
namespace Validator {
class CaseValidator;
}

namespace ModelViewController {

class IView;
class MVC_Model;

// The controller of the model/view/controller layer: owns the case model and the workers that use the open
// case, wires them and itself to the edition's view, and runs device detection for its whole life. Lives on
// the GUI thread. The connections are made in MVC_ControllerWiring.cpp.
class MVC_Controller : public QObject {
    Q_OBJECT

public:
    // The form is not used. Throws what the model, the workers or the device watcher throw.
    MVC_Controller(Ui::VelmoraKRClass* form, QWidget* mainWindow, IView* view);
    ~MVC_Controller() override;

    // What device managers made from now on assemble their watcher from; null (the default) takes this
    // machine's. Tests put fakes here so that no watcher touches the machine.
    static void SetWatcherFactory(std::shared_ptr<Autodetect::IWatcherFactory> factory);

    // Makes every connection of the wiring table; true only when every one of them was made. A failed one
    // is logged with its ends.
    virtual bool ConnectSignals();
    virtual void ScheduleUpdateQuestion();

signals:
    void signalSetupOptions(Settings& settings);
    void signalSetupPropertiesAndPanel(Model::DatabaseModel* database);
    void signalSetupShowWelcome(ModelViewController::DataBaseModelState state);
    void signalSetupProperties(Model::DatabaseModel* database);
    void signalSetupBookmarks(Model::DatabaseModel* database);
    void signalSetupAcquisitionDetails(Model::DatabaseModel* database);
    void signalSetupExtendedView(Model::DatabaseModel* database);
    void signalSetupSearchResult(Model::DatabaseModel* database);
    void signalAcquisitionStarted();
    void signalAcquisitionDataStarted();
    void signalOnClose();
    void signalShowExportError(QString text);
    void signalOnAbortAcqusition(bool aborted);
    void signalOnValidateShowDialog();
    void signalStartingAcquisitionFailed();
    void signalBeforeCreateCase();
    void signalShowMessage(
        QString caption, QString text, ModelViewController::MessageIcon icon = ModelViewController::MessageIcon::Information);
    // A run's outcome for the view, once the case is sealed; when the seal failed, the outcome says so.
    void signalAcquisitionOutcome(const ModelViewController::AcquisitionOutcome& outcome);

public slots:
    void slotRestoreOptions();
    void slotShowHidePropertiesAndPanel();
    void slotShowWelcomePage();
    void slotShowProperties();
    void slotShowBookmarks();
    void slotShowAcquisitionDetails();
    void slotShowExtendedView();
    void slotShowSearchResult();
    void slotOnClose();

protected:
    void InitializeAcquisitionManager();
    // The model's case database while a case is open, otherwise null.
    Model::DatabaseModel* OpenDatabase() const;
    DataBaseModelState CurrentState() const;

protected:
    std::shared_ptr<Acquisition::AcquisitionManager> acquisitionManager_;
    std::shared_ptr<SearchManager> searchManager_;
    std::shared_ptr<Validator::CaseValidator> caseValidator_;
    std::shared_ptr<MVC_Model> model_;
    std::shared_ptr<Update> updateDialog_;
    IView* view_ = nullptr;
    ExportManager* exportManager_ = nullptr;
    DeviceManager deviceManager_;
    QWidget* mainWindow_;
    Settings* settings_;
    // Runs while a close that had to wait is pending: at each timeout the controller looks whether the program is
    // idle in its main loop again (AskCloseAgainWhenIdle).
    QTimer closeAgain_;
    // Whether a copy of the case runs (CopyCaseWithProgress), and whether a close came while it ran: the copy heeds
    // that at its next chunk, as it heeds the program's quit. The stop is read on the copying thread.
    bool caseCopyRunning_ = false;
    std::atomic_bool caseCopyStopAsked_ { false };

    // Case file operations (MVC_ControllerCaseFiles.cpp). Every operation that closes, moves, copies, deletes or
    // replaces the open case first stops the workers that read it (StopCaseWorkers). The waits of these operations
    // deliver queued signals; a case operation that arrives during them is refused with a log line.
public:
    // The file system parts that the case file operations use from now on; empty parts are the system's own.
    static void SetCaseFileSystem(CaseFileSystem fileSystem);

    // Opens the case when the file exists; otherwise nothing. For the command line.
    void OpenCaseFile(const QString& path);
    // The first "<folder>/<case word> <n>.kr", n from 1, at which no file exists.
    static QString MakeNewCasePath(const QString& folder);
    // Whether the open case must stay: only Yes closes it, a box that the quit ended answers nothing (and keeps no
    // "don't show again"). Asked only for a case that is not empty while the stored switch allows it.
    bool AskCloseOpenCase(const QString& title);
    // Whether a path outside Latin-1 can be used; otherwise the examiner has been told why not.
    bool CheckNonLatinPathSupport(const QString& path, bool forOpening);
    // False when the examiner cancelled; before a new acquisition or import.
    bool SaveCase();
    // Whether the operation that asked must stop: unless Yes or No was answered.
    virtual bool AskToSaveCase();
    // Whether the case was saved or nothing had to be done. The case is closed on the way; with reopen the saved
    // case is opened afterwards, with deleteSource the file that was open is removed after the copy.
    bool SaveCaseToDisk(bool reopen, bool deleteSource);
    // Copies the closed case's file, through its own descriptor, on a pool thread under a wait dialog with a progress
    // bar; nothing when the source path no longer leads to the file that was the case. A failure is shown through
    // signalShowMessage and leaves no file at the target. A quit or a close ends the copy at its next chunk, with
    // nothing of it left and no failure told.
    bool CopyCaseWithProgress(const QString& source, const QString& target);
    virtual void CloseCase();
    // Only an edition that keeps its cases elsewhere gives it a body; throws std::runtime_error here.
    virtual void RemoveLocalCase();
    // Closes the model's case database and removes its file from the path that the database still knows after a
    // close, while that path leads to the file that was the case, on a pool thread while this one waits. True when
    // the file was removed, or when nothing lies at the path and the close did not find the case elsewhere. Five
    // tries, 200 ms after each.
    bool DeleteCase(const std::shared_ptr<MVC_Model>& model);
    // Aborts a running acquisition or import and waits until it has ended.
    void AbortAcquisition();
    // Stops and joins the search, the validation, the case export, the model's bulk export and its loaders.
    void StopCaseWorkers();

public slots:
    void slotOpenFile();
    void slotSaveCase();
    virtual void slotDeleteCase();

protected:
    // Logs and refuses a case operation that arrives while another one waits.
    bool RefusedWhileBusy(const char* operation) const;
    // Opens the case through the model; an exception the model passes on is logged and shown as a failed open.
    bool OpenCaseReported(const QString& path);
    // Opens again a case that was closed for a copy; unsaved data it held (newData) is still unsaved. Only the file
    // that was the case, and not after a close of the window came during the copy.
    bool ReopenCase(const QString& path, bool newData);
    // Where the file that is the case, or was until its close, lies now: the path it was opened by while that leads
    // to it, else where the close found it moved to; empty when neither is known.
    QString WhereTheCaseIs() const;
    // The deletion of the open case behind slotDeleteCase; false when it was refused or the file stayed.
    bool DeleteOpenCase();
    // The program's save question; the standard button clicked.
    int AskSaveQuestion(const QString& title);

    // Set while a case operation waits with this thread's events going; with the model's case task, the guard of
    // RefusedWhileBusy.
    bool caseOperationRunning_ = false;

private:
    // The open dialog's choice once it is usable; empty when the examiner cancelled.
    QString ChooseCaseToOpen();
    // The save dialog's choice once it is usable, ".kr" added where it holds none; empty when cancelled.
    QString ChooseSaveTarget(const QString& source);
    // Releases the file-type detector, closes the case database and removes its file.
    void DiscardCase();
    // Qt's critical box over the main window.
    void ShowCritical(const QString& title, const QString& text);
    // Removes the closed case's file from the path the case was opened by, in up to five tries, pausing that long after
    // each failed one (or after every one), on a pool thread while this thread's events go on and case operations are
    // refused. Only while that path leads to the file that was the case: a file moved or put there is left as it is,
    // and so is the case's file elsewhere (the close told the examiner where). True when the file was removed.
    bool RemoveCaseFile(Model::DatabaseModel& database, int pauseMilliseconds, bool pauseAfterEveryTry);

    // Acquisition and import (MVC_ControllerAcquisition.cpp). Device detection is paused from just before a new
    // case is created until the run has ended; every run's end seals the open case. A request to start while a run
    // goes on is dropped before anything is paused or created: a new case would replace the one being written.
public slots:
    void slotAcquisitionStarted();
    void slotStartAcquisitionAllData();
    void slotStartAcquisitionTextualData();
    // Reached while the acquisition thread waits for it.
    void slotAcquisitionIsAboutToStart(int pluginId);
    void slotAbortAcqusitionProcess();
    // Seals the case, then passes the outcome on to the view (signalAcquisitionOutcome), so that the view finds
    // the case sealed or is told that it is not.
    void slotAcquisitionFinished(const PluginManager::Status& status, const QString& result, const QString& action,
        const QString& advice, const QString& elapsedTime);
    void StartImport(QString path, PluginManager::PluginIdEnum pluginId);

private:
    // Whether the cases folder exists; the examiner has been told otherwise.
    bool CasesFolderExists();
    // Logs and drops a start that arrives while a run goes on or a case operation waits; the view goes back.
    bool RefusedWhileRunning(const char* request);
    void StartAcquisition(bool textualData);
    // Pauses detection, names and creates the run's case, and starts the run once the case is open; resumes detection
    // when the create failed. The creation's end comes as an event (MVC_Model::CreateNewCase), so that a loop the
    // examiner opened meanwhile (a menu, a dialog) never holds the run's start. A quit asked meanwhile starts no run:
    // the close that follows closes the new case.
    void CreateCaseForRun(std::function<void()> startRun);
    // Stores the open case's global hash, computed on a pool thread while this one waits with the examiner's input
    // going (requests that would harm the seal are refused or put off). When that fails the examiner is told at once,
    // in the program's box, with the reason, which is returned; empty when sealed. The acquisition's panel shows the
    // seal's progress meanwhile.
    QString SealOpenCase();
    void ShowSealProgress(int percent);
    // Adds the content kinds the open case holds, read on a pool thread while this one waits, input going as in the
    // seal.
    void LoadAcquiredContents();
    // The close (MVC_ControllerClose.cpp), the work on the open case (MVC_ControllerCaseWork.cpp), the options and
    // the online update (MVC_ControllerOptions.cpp) and the hand-over to Korvath (MVC_ControllerKorvath.cpp).
public:
    // From the main window's close: ignores the event to keep the window open. A close that comes while a case
    // operation waits on its worker is ignored and asked again once the program is idle in its main loop.
    virtual void CloseEvent(QCloseEvent* event);
    // Acts on the close's save question; the workers that read the case have been stopped unless it was Cancel.
    virtual void OnSaveQuestionAnswer(int answer, QCloseEvent* event);
    // Once the event loop has ended (a termination signal's quit, say): no question can be answered any more, so none
    // is asked. The open case closes for good as the window's own close closes it (read-only again, links removed),
    // whatever else still holds the case's model.
    void CloseCaseAtQuit();
    // Stops a running case export and waits, with events going, until its thread has ended.
    void AbortExport();
    // Whether the case holds neither an item nor case information (DatabaseModel::IsEmpty), read on a pool thread
    // while this thread's events go on; raises what the read raised.
    bool CaseIsEmpty(Model::DatabaseModel& database);
    // Whether the case holds an item or case information, read so; nothing when it cannot be read.
    std::optional<bool> CaseHoldsData(Model::DatabaseModel& database);

public slots:
    void slotSaveOptions(bool pluginLogs, bool serialLogs, const QString& casesFolder);
    void slotOnStartSearch(const QString& text);
    void slotOnStartSearchWordList(const QString& wordListPath);
    // Returns once the search thread has ended.
    void slotOnStopSearch();
    // The search ended on damage in the case: the examiner is told that the case is corrupted.
    void slotSearchCaseDamaged();
    void slotOnExport(const QString& path, bool openWhenDone);
    void slotOnValidate();
    void slotStartUpdate();
    void slotOpenUpdateMessageBox();
    virtual void slotOnExportToKorvath();

protected:
    // The program's box over the main window, run through the modal seam; the standard button clicked.
    int ShowProgramBox(QMessageBox::Icon icon, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // The Korvath program named by the system's settings, empty when none is installed there.
    static QString KorvathProgram();
    // Starts Korvath detached on the case, in its installation folder; a start that fails is logged.
    static bool StartKorvath(const QString& program, const QString& casePath);

private:
    // Empties the search results and, with a case open, starts a search in the mode; false when the search manager
    // refused to start.
    SearchManager::StartOutcome StartSearch(int mode, const QString& text);
    // Whether a case operation waits on its worker (a copy, a deletion, the seal, the stop of the workers) or the
    // model on its case task (a create, an open, the run's summary).
    bool CaseOperationWaiting() const;
    // The one close that the case does not outlive, for the window's close without new data and for the close after
    // the event loop: the acquisition and the detection stop, every worker that uses the case ends, the case's tables
    // and lists go and the case closes read-only at rest, its link removed; the validator has ended.
    void CloseForGood();
    // Whether this thread runs its outermost event loop with no modal widget or menu up and no case operation waiting:
    // the only moment a close that had to wait may come again.
    bool IdleInTheMainLoop() const;
    // Emits signalOnClose once the program is idle in its main loop; one request however many closes came, and none
    // once the program is quitting.
    void AskCloseAgainWhenIdle();
    // The close that waits comes now when the program is idle, else it waits on.
    void LookWhetherToCloseAgain();
    // An accepted close starts the updater that an update left pending, once; a refused one discards it.
    void FinishPendingUpdate(bool closing);

    bool updaterStarted_ = false;
};

} // namespace ModelViewController
