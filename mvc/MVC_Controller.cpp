#include "mvc/MVC_Controller.h"

#include "acquisition/AcquisitionManager.h"
#include "model/DatabaseModel.h"
#include "model/detect/DetectorWrapper.h"
#include "model/validate/CaseValidator.h"
#include "mvc/IView.h"
#include "mvc/MVC_Constants.h"
#include "mvc/MVC_Model.h"
#include "mvc/MetaTypes.h"
#include "mvc/SearchManager.h"
#include "mvc/Update.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/LoaderWrapper.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/ModalSeam.h"

namespace ModelViewController {

namespace {

    std::shared_ptr<Autodetect::IWatcherFactory>& WatcherFactory()
    {
        static std::shared_ptr<Autodetect::IWatcherFactory> factory;
        return factory;
    }

} // namespace

void MVC_Controller::SetWatcherFactory(std::shared_ptr<Autodetect::IWatcherFactory> factory)
{
    WatcherFactory() = std::move(factory);
}

MVC_Controller::MVC_Controller(Ui::VelmoraKRClass*, QWidget* mainWindow, IView* view)
    : deviceManager_(WatcherFactory())
    , mainWindow_(mainWindow)
    , settings_(view->GetSettings())
{
    TRACE_METHOD("ModelViewController::MVC_Controller::MVC_Controller");
    RegisterMetaTypes();

    Tracer::PrintLevel1("Initializing Model...");
    model_ = std::make_shared<MVC_Model>(mainWindow_);

    Tracer::PrintLevel1("Initializing View...");
    view_ = view;

    Tracer::PrintLevel1("Initializing Search Manager...");
    searchManager_ = std::make_shared<SearchManager>();

    InitializeAcquisitionManager();

    Tracer::PrintLevel1("Initializing ExportManager...");
    exportManager_ = ExportManager::Instance();

    Tracer::PrintLevel1("Initializing CaseValidator...");
    caseValidator_ = std::make_shared<Validator::CaseValidator>(model_->GetDatabaseModel(), Loader::Instance());

    ConnectSignals();
    closeAgain_.setSingleShot(true);
    connect(&closeAgain_, &QTimer::timeout, this, &MVC_Controller::LookWhetherToCloseAgain);

    Tracer::PrintLevel1("Initializing Device Manager...");
    deviceManager_.Initialize();
    Tracer::PrintLevel1("Finish Initializing Device Manager...");
}

MVC_Controller::~MVC_Controller()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::~MVC_Controller");
    // The workers that use the case go first. Each joins its thread while this thread's events go on, so what it
    // still delivers reaches a model whose lists are whole, and single instances that are not deleted yet; and
    // none of them still reads or writes the case database when it goes with the model.
    acquisitionManager_.reset();
    caseValidator_.reset();
    searchManager_.reset();
    MVC_Constants::Destroy();
    ExportManager::DeleteInstance();
    Model::DetectorWrapper::FreeInstance();
    model_->ClearModels();
}

void MVC_Controller::InitializeAcquisitionManager()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::InitializeAcquisitionManager");
    acquisitionManager_ = std::make_shared<Acquisition::AcquisitionManager>();
}

void MVC_Controller::ScheduleUpdateQuestion()
{
}

Model::DatabaseModel* MVC_Controller::OpenDatabase() const
{
    Model::DatabaseModel* database = model_->GetDatabaseModel();
    return database && database->IsOpen() ? database : nullptr;
}

DataBaseModelState MVC_Controller::CurrentState() const
{
    const Model::DatabaseModel* database = OpenDatabase();
    if (!database)
        return NoCaseOpen;
    return database->IsRootNodeCreated() ? CaseWithNewData : CaseOpen;
}

void MVC_Controller::slotRestoreOptions()
{
    emit signalSetupOptions(*settings_);
}

void MVC_Controller::slotShowHidePropertiesAndPanel()
{
    emit signalSetupPropertiesAndPanel(OpenDatabase());
}

void MVC_Controller::slotShowWelcomePage()
{
    emit signalSetupShowWelcome(CurrentState());
}

void MVC_Controller::slotShowProperties()
{
    emit signalSetupProperties(OpenDatabase());
}

void MVC_Controller::slotShowBookmarks()
{
    emit signalSetupBookmarks(OpenDatabase());
}

void MVC_Controller::slotShowAcquisitionDetails()
{
    emit signalSetupAcquisitionDetails(OpenDatabase());
}

void MVC_Controller::slotShowExtendedView()
{
    emit signalSetupExtendedView(OpenDatabase());
}

void MVC_Controller::slotShowSearchResult()
{
    emit signalSetupSearchResult(OpenDatabase());
}

void MVC_Controller::slotOnClose()
{
    emit signalOnClose();
}

int MVC_Controller::ShowProgramBox(QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    CustomMessageBox box(icon, title, text, buttons, mainWindow_);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return RunModal(box);
}

} // namespace ModelViewController
