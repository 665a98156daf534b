/*
 * Leads the user from the list of connected devices to the start of an acquisition, and shows
 * which device the data comes from. The chosen device is kept in selectedDevice, from which the
 * labels are filled, and deviceTable gives the kind name and picture for a plug-in id. While a
 * case is being created, caseCreationPage holds the page where this began and decides which
 * progress bar and buttons are switched. slotBeforeCreateCase has to come before the progress
 * reports, and slotAfterCreateCase after them.
 */
#include "mainwindow/MVC_View.h"

#include "autodetect/SimulatedDevices.h"
#include "controls/DevicesViewWidget.h"
#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "platform/tracing/Tracer.h"
#include "pluginmanager/contract/InternalInfo.h"
#include "pluginmanager/contract/PluginId.h"
#include "ui_VelmoraKR.h"

#include <QPixmap>

#include <exception>
#include <memory>

namespace ModelViewController {

namespace {

    constexpr int DevicePage = 1;
    constexpr int SelectFeaturePage = 2;
    constexpr int BackToWelcomeToolBarPage = 1;

    QString DeviceName(const Autodetect::DeviceInfo& device)
    {
        return QString::fromStdU16String(device.GetName());
    }

    // A SIM-card reader, and a simulated device, which is named by its scenario, are told apart by their own names;
    // other devices are shown as their kind.
    QString ShownName(const Autodetect::DeviceInfo& device, int pluginId, const QString& kind)
    {
        const bool ownName
            = pluginId == PluginManager::PluginIdSimCardReader || Autodetect::Connection::IsSimulatedDevice(device);
        return ownName ? DeviceName(device) : kind;
    }

    // Where the case's data came from: a simulated device by its scenario's name, as the device list shows it; any
    // other device as its kind.
    QString SourceName(const Autodetect::DeviceInfo& device, int pluginId, const QString& kind)
    {
        // selectedDevice may still hold an earlier choice when the information of another case is
        // loaded, so its name counts only if the plug-in ids match.
        const bool simulated = device.GetPluginId() == pluginId && Autodetect::Connection::IsSimulatedDevice(device);
        return simulated ? DeviceName(device) : kind;
    }

} // namespace

void MVC_View::slotAppearedDevice(const Autodetect::DeviceInfo& device)
{
    const auto entry = deviceTable.constFind(device.GetPluginId());
    if (entry == deviceTable.constEnd() || entry->isEmpty())
        return;
    form_->widgetConnectedDevices->AddDevice(QPixmap(entry->constBegin().value()),
        ShownName(device, device.GetPluginId(), entry->constBegin().key()), QVariant::fromValue(device), device.GetPluginId());
}

void MVC_View::slotDisappearedDevice(const Autodetect::DeviceInfo& device)
{
    DevicesViewWidget* list = form_->widgetConnectedDevices;
    const QVector<QVariant> shown = list->GetDevices();
    // From the end, so that the positions still to look at do not move.
    for (int i = shown.size() - 1; i >= 0; --i) {
        // Devices are matched by path, and each entry with that path goes. The loop reads from a
        // copy, which the removals do not change.
        if (shown[i].value<Autodetect::DeviceInfo>().GetPath() == device.GetPath())
            list->RemoveDevice(i);
    }
}

void MVC_View::ClearDeviceList()
{
    DevicesViewWidget* list = form_->widgetConnectedDevices;
    // The count is taken before the loop because the list shrinks as it runs: with three devices,
    // position 0 is removed three times.
    const int count = list->GetDevices().size();
    for (int i = 0; i < count; ++i)
        list->RemoveDevice(0);
}

void MVC_View::slotStartAcquisition()
{
    emit signalStartAcqusition();
}

void MVC_View::slotStartImport()
{
    Tracer::PrintLevel1("MVC_View::slotStartImport function is not implemented");
}

void MVC_View::slotAcquisitionStarted()
{
    // The old history is dropped so that cancelling does not lead back into an earlier round. The
    // push has to precede the page change, while the page to return to is still showing.
    pageHistory_ = {};
    PushPageState();
    form_->stackedMainPage->setCurrentIndex(DevicePage);
    form_->stackedToolBar->setCurrentIndex(BackToWelcomeToolBarPage);
}

// selectedDevice is set before anything else, because the signal hands it on and
// slotSetDeviceImage takes the names from it.
void MVC_View::slotDeviceSelected(QVariant deviceInfo)
{
    selectedDevice = deviceInfo.value<Autodetect::DeviceInfo>();
    emit signalDeviceSelected(selectedDevice);
    const auto pluginId = static_cast<PluginManager::PluginIdEnum>(selectedDevice.GetPluginId());
    slotSetDeviceImage(pluginId);
    SetupAcquisitionButtons(pluginId);
    ShowSelectFeaturePage();
}

void MVC_View::SetupAcquisitionButtons(int pluginId)
{
    // The all-data-only plug-ins lose the textual button and the SIM-card reader loses the
    // all-features one; other plug-ins show both.
    const bool allDataOnly = pluginId == PluginManager::PluginIdAllDataOnlyDevice || pluginId == PluginManager::PluginIdIPhoneUsb;
    form_->pushButtonAcquireTextualData->setVisible(!allDataOnly);
    form_->pushButtonAcquireAllFeatures->setVisible(pluginId != PluginManager::PluginIdSimCardReader);
}

void MVC_View::ShowSelectFeaturePage()
{
    form_->stackedMainPage->setCurrentIndex(SelectFeaturePage);
}

void MVC_View::slotSetDeviceImage(PluginManager::PluginIdEnum pluginId)
{
    // An unknown id or an empty entry leaves the former picture and names in place.
    const auto entry = deviceTable.constFind(pluginId);
    if (entry == deviceTable.constEnd() || entry->isEmpty())
        return;
    const QPixmap picture(entry->constBegin().value());
    form_->labelDeviceImage->setPixmap(picture);
    form_->widgetSelectedDevice->setPixmap(picture);
    const QString kind = entry->constBegin().key();
    // The two labels can differ: for a real SIM-card reader this one shows the kind, while the
    // next shows the reader's own name.
    form_->labelDeviceModel->setText(SourceName(selectedDevice, pluginId, kind));
    form_->labelSelectedDeviceToAcquire->setText(ShownName(selectedDevice, pluginId, kind));
}

void MVC_View::ShowRecordedDeviceName(Model::DatabaseModel& database)
{
    // A case opened from its file names its source as its acquisition did for a simulated device: by the name the
    // plug-in gave the device, which the case's root item keeps. A new case has no root yet.
    try {
        const std::shared_ptr<Model::FolderWrapper> root = database.GetRootNode();
        const QString name = root ? root->GetName() : QString();
        if (!name.isEmpty())
            form_->labelDeviceModel->setText(name);
    } catch (const std::exception& error) {
        Tracer::PrintError("<MVC_View::ShowRecordedDeviceName> %s", error.what());
    }
}

void MVC_View::slotChooseDevices()
{
    form_->stackedMainPage->setCurrentIndex(DevicePage);
}

void MVC_View::slotSelectFeatureCancel()
{
    PopPageState();
}

// Unlike slotSelectFeatureCancel, this also asks for the case actions to be enabled again before
// it goes back.
void MVC_View::slotStartAquisitionCancel()
{
    emit signalEnableActions(CaseWithNewData);
    PopPageState();
}

void MVC_View::slotStartAcquisitionAllData()
{
    // Emptying the list does not lose the choice, since selectedDevice holds its own copy.
    ClearDeviceList();
    emit signalStartAcquisitionAllData();
}

void MVC_View::slotStartAcquisitionTextualData()
{
    ClearDeviceList();
    emit signalStartAcquisitionTextualData();
}

void MVC_View::slotInternalInfoLoaded(const PluginManager::InternalInfo& internalInfo)
{
    form_->pushButtonViewProperties->setEnabled(true);
    slotSetDeviceImage(static_cast<PluginManager::PluginIdEnum>(internalInfo.GetPluginId()));
}

// Gives null when caseCreationPage is neither of the two pages, so callers have to check the
// result.
QProgressBar* MVC_View::GetCaseCreationProgressBar()
{
    if (caseCreationPage == DevicePage)
        return form_->QFPPrepareToAcquisitionProgressBar;
    if (caseCreationPage == SelectFeaturePage)
        return form_->VKRPrepareToAcquisitionProgressBar;
    return nullptr;
}

void MVC_View::EnableCaseCreationControls(bool enable)
{
    // Bar and controls take turns: false shows the bar, true hides it. Either way its value
    // returns to 0, ready for the next case.
    if (QProgressBar* bar = GetCaseCreationProgressBar())
        bar->setVisible(!enable);
    if (caseCreationPage == DevicePage) {
        form_->pushButtonCancelSelectDevice->setVisible(enable);
        form_->widgetConnectedDevices->setEnabled(enable);
        form_->QFPPrepareToAcquisitionProgressBar->setValue(0);
    } else if (caseCreationPage == SelectFeaturePage) {
        form_->pushButtonAcquireTextualData->setEnabled(enable);
        form_->pushButtonAcquireAllFeatures->setEnabled(enable);
        form_->pushButtonChooseAnotherDevice->setVisible(enable);
        form_->pushButtonCancelSelectFeature->setVisible(enable);
        form_->VKRPrepareToAcquisitionProgressBar->setValue(0);
    }
    form_->pushButtonBackToWelcome->setEnabled(enable);
}

void MVC_View::slotBeforeCreateCase()
{
    // The page is noted first, because EnableCaseCreationControls chooses the bar and buttons by
    // it.
    caseCreationPage = form_->stackedMainPage->currentIndex();
    EnableCaseCreationControls(false);
}

void MVC_View::slotCreateCaseProgress(int progress, QString)
{
    if (QProgressBar* bar = GetCaseCreationProgressBar())
        bar->setValue(progress);
}

void MVC_View::slotAfterCreateCase()
{
    // The controls must come back before the page is forgotten: at -1 no page matches, so the bar
    // would stay visible and the page's buttons disabled or hidden.
    EnableCaseCreationControls(true);
    ClearDeviceList();
    caseCreationPage = -1;
}

} // namespace ModelViewController
