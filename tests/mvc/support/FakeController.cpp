/*
 * Stands in for the program's controller: it writes the view's requests to a shared log and
 * answers a few of them from what the test has set. Options, welcome page, export and validation
 * get an answer, by a signal or by starting the exporter's or validator's thread; the other slots
 * only note the call. The main window reaches the fake through the handle, whose close events,
 * opened cases and update questions go to public fields, not to the log.
 */
#include "tests/mvc/support/FakeController.h"

#include "acquisition/AcquisitionMetaTypes.h"
#include "mvc/IView.h"
#include "mvc/MetaTypes.h"
#include "platform/settings/Settings.h"

#include <QCloseEvent>

// FakeRole is a base and is built before log_; it only stores the reference, so nothing may be
// recorded before the members exist.
FakeController::FakeController(ModelViewController::IView* view, std::function<void()> onRelease)
    : FakeRole("controller", log_)
    , onRelease_(std::move(onRelease))
{
    if (view) {
        // As the program's controller: the workers' values cross threads from the first connection on.
        ModelViewController::RegisterMetaTypes();
        Acquisition::RegisterMetaTypes();
        ConnectView(*view);
    }
}

FakeController::~FakeController()
{
    // Runs before the members are destroyed, so the callback marks the start of the release, not
    // its end.
    if (onRelease_)
        onRelease_();
}

ControllerHandle FakeController::Handle(std::shared_ptr<FakeController> controller)
{
    // Taken before the move empties the pointer. The calls below hold only this raw pointer, so
    // they work as long as some owner keeps the fake alive.
    FakeController* fake = controller.get();
    ControllerHandle handle;
    handle.controller = std::move(controller);
    handle.CloseEvent = [fake](QCloseEvent* event) {
        ++fake->closeEvents;
        event->setAccepted(fake->acceptClose);
    };
    handle.OpenCaseFile = [fake](const QString& path) { fake->openedCases << path; };
    handle.ScheduleUpdateQuestion = [fake] { ++fake->updateQuestions; };
    // The context bounds the connection: once it is destroyed, Qt drops the call.
    handle.ConnectClose = [fake](QObject* context, std::function<void()> call) {
        QObject::connect(fake, &FakeController::signalOnClose, context, std::move(call));
    };
    return handle;
}

void FakeController::slotOpenFile()
{
    Record("slotOpenFile");
}

void FakeController::slotStartAcquisitionAllData()
{
    Record("slotStartAcquisitionAllData");
}

void FakeController::slotStartAcquisitionTextualData()
{
    Record("slotStartAcquisitionTextualData");
}

void FakeController::slotAcquisitionStarted()
{
    Record("slotAcquisitionStarted");
}

void FakeController::slotAbortAcqusitionProcess()
{
    Record("slotAbortAcqusitionProcess");
}

void FakeController::slotRestoreOptions()
{
    Record("slotRestoreOptions");
    // The stored options, as the program's controller hands them to the view.
    Settings options;
    // Receivers get a reference to this local object, so they must use it during the emit and not
    // keep it.
    emit signalSetupOptions(options);
}

void FakeController::slotSaveOptions(bool pluginLogs, bool serialLogs, QString casesFolder)
{
    Record("slotSaveOptions", pluginLogs, serialLogs, casesFolder);
    Settings options;
    options.SetPluginLogs(pluginLogs);
    options.SetSerialLogs(serialLogs);
    options.SetCasesFolder(casesFolder);
}

void FakeController::slotShowHidePropertiesAndPanel()
{
    Record("slotShowHidePropertiesAndPanel");
}

void FakeController::slotShowWelcomePage()
{
    Record("slotShowWelcomePage");
    emit signalSetupShowWelcome(welcomeState);
}

void FakeController::slotShowProperties()
{
    Record("slotShowProperties");
}

void FakeController::slotShowBookmarks()
{
    Record("slotShowBookmarks");
}

void FakeController::slotShowAcquisitionDetails()
{
    Record("slotShowAcquisitionDetails");
}

void FakeController::slotShowExtendedView()
{
    Record("slotShowExtendedView");
}

void FakeController::slotShowSearchResult()
{
    Record("slotShowSearchResult");
}

void FakeController::slotOnStartSearch(const QString& text)
{
    Record("slotOnStartSearch", text);
}

void FakeController::slotOnStartSearchWordList(const QString& wordListPath)
{
    Record("slotOnStartSearchWordList", wordListPath);
}

void FakeController::slotOnStopSearch()
{
    Record("slotOnStopSearch");
}

void FakeController::slotSaveCase()
{
    Record("slotSaveCase");
}

void FakeController::slotOnExport(const QString& path, bool openAfterSave)
{
    Record("slotOnExport", path, openAfterSave);
    // A refusal starts no run, so no finished() follows from the exporter; the error signal is the
    // only answer.
    if (!exportRefusal.isEmpty()) {
        emit signalShowExportError(exportRefusal);
        return;
    }
    exporter.Export();
}

// As the program's controller: a run still going starts nothing; otherwise the dialog shows while the run goes.
void FakeController::slotOnValidate()
{
    Record("slotOnValidate");
    if (validator.isRunning())
        return;
    // The run starts first, so its first signals may be emitted before the one that shows the
    // dialog. A second request during the run adds a line to the log but no dialog.
    validator.start();
    emit signalOnValidateShowDialog();
}

void FakeController::slotStartUpdate()
{
    Record("slotStartUpdate");
}

void FakeController::StartImport(QString path, PluginManager::PluginIdEnum pluginId)
{
    Record("StartImport", path, static_cast<int>(pluginId));
}

void FakeController::slotOnExportToKorvath()
{
    Record("slotOnExportToKorvath");
}

void FakeController::slotOnClose()
{
    Record("slotOnClose");
}
