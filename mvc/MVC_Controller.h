#pragma once

#include "autodetect/DeviceManager.h"
#include "mvc/DataBaseModelState.h"

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <memory>

class ExportManager;
class QWidget;
class SearchManager;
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
    void signalShowMessage(QString caption, QString text, QMessageBox::Icon icon = QMessageBox::Information);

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
};

} // namespace ModelViewController
