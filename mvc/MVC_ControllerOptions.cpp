/*
 * Stores the options the view sends in settings_ and leads the examiner from the update question
 * to the update dialog. A Yes in the question calls slotStartUpdate, which the view's own update
 * request reaches as well. That slot leaves updateDialog_ and updaterStarted_ behind, and
 * FinishPendingUpdate reads both when the program closes.
 */
#include "mvc/MVC_Controller.h"

#include "mvc/IView.h"
#include "mvc/MVC_Constants.h"
#include "mvc/Update.h"
#include "platform/settings/Settings.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/win/Files.h"
#include "pluginmanager/LoaderWrapper.h"
#include "widgets/DialogsManager.h"
#include "widgets/MessageBoxWithCheck.h"
#include "widgets/ModalSeam.h"

#include <exception>

namespace ModelViewController {

namespace {

    // The dialogs manager's mode in which a missing cases folder is made after the options were saved.
    const int OptionsCasesFolderMode = 1;

} // namespace

void MVC_Controller::slotSaveOptions(bool pluginLogs, bool serialLogs, const QString& casesFolder)
{
    settings_->SetPluginLogs(pluginLogs);
    settings_->SetSerialLogs(serialLogs);
    settings_->SetCasesFolder(casesFolder);
    view_->GetDialogsManager()->InitCasesFolder(OptionsCasesFolderMode);
}

void MVC_Controller::slotStartUpdate()
{
    TRACE_METHOD("ModelViewController::MVC_Controller::slotStartUpdate");
    QString softwareId;
    QString workFolder;
    try {
        softwareId = Loader::Instance()->GetSoftwareGuid();
        workFolder = QString::fromStdU16String(Platform::GetSystemTempPath());
    } catch (const std::exception& error) {
        Tracer::PrintError("The update cannot be started: %s", error.what());
        return;
    }
    updateDialog_ = std::make_shared<Update>(workFolder, softwareId);
    // FinishPendingUpdate returns at once while this is true, so a flag left from an earlier
    // dialog would keep the new dialog's updater from starting.
    updaterStarted_ = false;
    connect(updateDialog_.get(), &Update::signalCloseApplication, this, &MVC_Controller::slotOnClose);
    RunModal(*updateDialog_);
}

void MVC_Controller::slotOpenUpdateMessageBox()
{
    if (!settings_->GetShowNeedUpdate())
        return;
    const MVC_Constants& constants = *MVC_Constants::Instance();
    MessageBoxWithCheck box(constants.styleSheetRoot + view_->GetEditionFolder() + QStringLiteral("MessageBoxWithCheck.qss"),
        QMessageBox::Question, tr("Controller.UpdateMessageBox.Title", "Update"), constants.questionNeedUpdate,
        QMessageBox::Yes | QMessageBox::No, mainWindow_);
    // The check box is found again by its text below, so both calls need the same string.
    box.PushBackCheckBox(constants.notShowAgainText, true);
    const int answer = RunModal(box);
    // A box that the quit ended answered nothing: neither consent nor a choice to keep.
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        return;
    const bool switchedOff = box.GetCheckBoxStatusByText(constants.notShowAgainText) == Qt::Checked;
    // Only No with the box unticked keeps the question for next time: a tick stores false, and so
    // does Yes, ticked or not.
    settings_->SetShowNeedUpdate(answer != QMessageBox::Yes && !switchedOff);
    if (answer == QMessageBox::Yes)
        slotStartUpdate();
}

} // namespace ModelViewController
