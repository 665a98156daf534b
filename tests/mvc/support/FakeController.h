#pragma once

#include "mainwindow/ControllerHandle.h"
#include "mvc/AcquisitionOutcome.h"
#include "mvc/DataBaseModelState.h"
#include "mvc/MessageIcon.h"
#include "pluginmanager/contract/PluginId.h"
#include "tests/mvc/support/FakeControllerObjects.h"

#include <QMessageBox>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class Settings;
namespace Model {
class DatabaseModel;
}
namespace ModelViewController {
class IView;
}

// The edition controller with the objects it owns, scripted: each object has the signals that reach the view, and
// notes in one call log the view's signals that reach it. Built with a view, it wires them to that view as the
// program's controller does; without one it only stands in for the controller that the main window holds.
class FakeController : public QObject, public FakeRole {
    Q_OBJECT

    // First, so that every object below can note into it.
    CallLog log_;

public:
    explicit FakeController(ModelViewController::IView* view = nullptr, std::function<void()> onRelease = {});
    ~FakeController() override;

    // The handle a test edition entry gives the window: the close event is accepted or ignored as acceptClose
    // says, the window's calls are counted.
    static ControllerHandle Handle(std::shared_ptr<FakeController> controller);

    // The calls of the view's signals to the controller and its objects, in order.
    QStringList Calls() const { return log_.Lines(); }
    void ClearCalls() { log_.Clear(); }

    bool acceptClose = true;
    int closeEvents = 0;
    QStringList openedCases;
    int updateQuestions = 0;
    // What the controller reports when the view asks for the welcome page.
    ModelViewController::DataBaseModelState welcomeState = ModelViewController::NoCaseOpen;
    // The refusal that answers an export at once, as for a case without data; empty: the export manager runs.
    QString exportRefusal;

    FakeCaseModel model { log_ };
    FakeSearchManager search;
    FakeAcquisitionManager acquisition { log_ };
    FakeExportManager exporter { log_ };
    FakeCaseValidator validator { log_ };
    FakeDeviceManager devices;

signals:
    // To the main window, which closes.
    void signalOnClose();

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
    void signalShowExportError(QString text);
    void signalOnAbortAcqusition(bool aborted);
    void signalOnValidateShowDialog();
    void signalStartingAcquisitionFailed();
    void signalBeforeCreateCase();
    void signalShowMessage(
        QString caption, QString text, ModelViewController::MessageIcon icon = ModelViewController::MessageIcon::Information);
    // The run's end as the controller passes it on; the fake has no case to seal.
    void signalAcquisitionOutcome(const ModelViewController::AcquisitionOutcome& outcome);

public slots:
    void slotOpenFile();
    void slotStartAcquisitionAllData();
    void slotStartAcquisitionTextualData();
    void slotAcquisitionStarted();
    void slotAbortAcqusitionProcess();
    void slotRestoreOptions();
    void slotSaveOptions(bool pluginLogs, bool serialLogs, QString casesFolder);
    void slotShowHidePropertiesAndPanel();
    void slotShowWelcomePage();
    void slotShowProperties();
    void slotShowBookmarks();
    void slotShowAcquisitionDetails();
    void slotShowExtendedView();
    void slotShowSearchResult();
    void slotOnStartSearch(const QString& text);
    void slotOnStartSearchWordList(const QString& wordListPath);
    void slotOnStopSearch();
    void slotSaveCase();
    void slotOnExport(const QString& path, bool openAfterSave);
    void slotOnValidate();
    void slotStartUpdate();
    void StartImport(QString path, PluginManager::PluginIdEnum pluginId);
    void slotOnExportToKorvath();
    void slotOnClose();

private:
    // Every connection between the view and the objects above, in the program controller's order.
    void ConnectView(ModelViewController::IView& view);

    std::function<void()> onRelease_;
};
