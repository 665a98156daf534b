/*
 * Adapts the base view to one edition: its own start page, light look, texts, menus and logs
 * folder, and its own rules for importing and acquiring. The constructor lets MVC_View build
 * itself first and then lays this class's setup, wiring and menus over the result. An import asks
 * for a backup file and sends its path on only if the plug-in can take it. An acquisition first
 * checks where cases are stored and may put a question before the base view starts it.
 */
#include "mainwindow/MVC_View_QFP.h"

#include "mainwindow/FormPages.h"
#include "mainwindow/LightEditionSetup.h"
#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Constants.h"
#include "platform/settings/Settings.h"
#include "platform/win/Volumes.h"
#include "pluginmanager/contract/PluginId.h"
#include "ui_VelmoraKR.h"
#include "widgets/DialogsManager.h"
#include "widgets/MessageBoxWithCheck.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QMenu>

namespace ModelViewController {

namespace {

    // The casesFolderMode of the edition's dialogs manager.
    constexpr int QfpCasesFolderMode = 2;
    constexpr auto IPhoneBackupImport = static_cast<PluginManager::PluginIdEnum>(8198);

    // The import plug-in reads the backup through an 8-bit path.
    bool FitsLatin1(const QString& path)
    {
        // fromLatin1 yields only characters up to U+00FF, so a path survives the round trip only
        // if it has no others. A folder with é (U+00E9) compares equal, one with ł (U+0142) does
        // not.
        return QString::fromLatin1(path.toLatin1()) == path;
    }

} // namespace

MVC_View_QFP::MVC_View_QFP(Ui::VelmoraKRClass* form, QWidget* parent)
    : MVC_View(form, parent, QfpCasesFolderMode)
    , isRemovableDrive_([](const QString& folder) { return Platform::IsRemovableDrive(folder.toStdU16String()); })
{
    // While the base constructor runs, virtual calls reach only MVC_View's versions, so this
    // edition's steps have to be run here. ConnectSignals does not call the base version, whose
    // connections exist already.
    SetupWidgets();
    ConnectSignals();
    // Fresh menus from this edition's builders replace the base construction's on the buttons.
    CreateMenus();
}

QString MVC_View_QFP::GetEditionFolder()
{
    return QStringLiteral("Quenfel/");
}

void MVC_View_QFP::CreateFileMenu()
{
    SetMenu(form_->pushButtonFile, [this](QMenu* menu) {
        CreateOpenAction(menu);
        CreateSaveAsAction(menu);
        menu->addSeparator();
        CreateAcquisitionAction(menu);
        menu->addSeparator();
        CreateImportAction(menu);
        menu->addSeparator();
        CreateExportToExcelAction(menu);
        CreateExportToKorvathAction(menu);
        menu->addSeparator();
        CreateExitAction(menu);
    });
}

void MVC_View_QFP::CreateToolsMenu()
{
    CreateToolsMenuWithUpdates();
}

void MVC_View_QFP::ConnectSignals()
{
    connect(form_->pushButtonImport, &QPushButton::clicked, this, &MVC_View_QFP::slotOnImportIPhone);
    connect(form_->pushButtonStartAcquisition, &QPushButton::clicked, this, &MVC_View_QFP::slotStartAcquisition);
    connect(form_->pushButtonOpenCase, &QPushButton::clicked, this, &MVC_View_QFP::slotPushButtonOpenCaseClicked);
}

void MVC_View_QFP::EnableActions(int state)
{
    MVC_View::EnableActions(state);
    // The base view acts on the state, but this edition's own buttons are enabled whatever the
    // state is.
    SetEditionActionsEnabled(true);
}

void MVC_View_QFP::SetupWidgets()
{
    form_->stackedWidget->setCurrentIndex(FormPages::StartButtonsPage::Quenfel);
    ApplyLightLook(*form_, mainWindow_->styleSheet(), thumbnailBackgroundColor_, thumbnailCaptionColor_);
    // slotGridModelsChanged puts this sheet on each grid table it adds. It is a copy of the
    // window's sheet as it is now, so a later change of the window's sheet does not reach it.
    gridTableSheet_ = mainWindow_->styleSheet();
    // The texts are matched by position, so their order must stay as it is.
    ShowEditionTexts(*form_, form_->labelStartAcquisition_Quenfel,
        { tr("WelcomePage.WelcomeText.Text"), tr("WelcomePage.WelcomeTextBody.Text"), tr("About.ProductName.Text"),
            tr("About.AboutText.Text"), tr("Export.ExportText.Text"), tr("WelcomePage.StartAcquisitionLabel.Text") });
    FillEncodings({ QStringLiteral("Apple Roman") });
    form_->labelLogsOptionFolderText->setText(tr("Model.QFP.Options.DefaultFolderForCases"));
    ShowLogsFolder(*form_, GetLogsFolder());
}

void MVC_View_QFP::DisableActions()
{
    MVC_View::DisableActions();
    SetEditionActionsEnabled(false);
}

void MVC_View_QFP::SetEditionActionsEnabled(bool enabled)
{
    for (QWidget* button : { form_->pushButtonStartAcquisition, form_->pushButtonImport, form_->pushButtonOpenCase })
        button->setEnabled(enabled);
    // The action must exist by now, so the menus have to be built before EnableActions or
    // DisableActions is called.
    actionCheckUpdates->setEnabled(enabled);
}

void MVC_View_QFP::ShowSelectFeaturePage()
{
    // No page is shown here: the edition offers no choice of kinds and goes straight on to
    // acquiring all data.
    emit signalStartAcquisitionAllData();
}

void MVC_View_QFP::OnCaseIsEmpty()
{
    slotShowMessage(
        tr("Acquisition.Import.CaseIsEmpty.Caption"), tr("Acquisition.Import.CaseIsEmpty.Message"), MessageIcon::Information);
}

std::u16string MVC_View_QFP::GetManualFileName()
{
    return u"Quenfel Vazud Manual.pdf";
}

// Only the base construction runs the table sheet, with the base version: the bookmarks keep the base look.
void MVC_View_QFP::SetTableStyleSheet()
{
    LoadStyleSheet(
        form_->tableWidgetBookmarksView, QStringLiteral(":/VelmoraKR/Resources/Stylesheets/Quenfel/CustomTableWidget.qss"));
}

QString MVC_View_QFP::GetLogsFolder()
{
    return TemporaryLogsFolder(MVC_Constants::Instance()->qfpLogsFolder);
}

void MVC_View_QFP::slotStartImport()
{
    slotOnImportIPhone();
}

void MVC_View_QFP::slotOnCancelSelectImportPlugin()
{
    form_->stackedMainPage->setCurrentIndex(FormPages::MainPage::Welcome);
}

void MVC_View_QFP::slotOnImportIPhone()
{
    const QString path = dialogsManager_->GetIPhoneBackupFile();
    if (path.isEmpty())
        return;
    // Checked before the signal goes out, so a path the plug-in could not read ends in a message
    // that names it and no import is started.
    if (!FitsLatin1(path)) {
        slotShowMessage(tr("VelmoraKR.Error.Title"), tr("Application.Plugin.iPhoneImport.UnicodeNotSupported").arg(path),
            MessageIcon::Critical);
        return;
    }
    emit signalImportFrom(path, IPhoneBackupImport);
}

void MVC_View_QFP::slotStartAcquisition()
{
    const Settings settings = dialogsManager_->GetSettings();
    // The drive is looked at only while the question is still wanted. Once it has been turned off,
    // an acquisition onto a removable drive starts without asking.
    if (settings.GetShowMessageChangeCaseFolder() && isRemovableDrive_(settings.GetStoredCasesFolder())) {
        const int answer = AskAcquireOntoRemovableDrive();
        // Ok opens the options and then leaves through the check below, so the acquisition has to
        // be started again after the folder is changed. Only Apply falls through to the base slot.
        if (answer == QMessageBox::Ok)
            slotOptions();
        // Only the button that goes on starts the acquisition: not a box that the quit ended.
        if (answer != QMessageBox::Apply)
            return;
    }
    MVC_View::slotStartAcquisition();
}

int MVC_View_QFP::AskAcquireOntoRemovableDrive()
{
    const MVC_Constants& constants = *MVC_Constants::Instance();
    MessageBoxWithCheck box(DialogStyleSheetPath(QStringLiteral("MessageBoxWithCheck.qss")), QMessageBox::Question,
        tr("Model.ChangeCaseFolderDialog.Title", "Directory"), constants.questionChangeDefaultFolder,
        QMessageBox::Ok | QMessageBox::Apply, mainWindow_);
    // The standard buttons only serve as return values here: Ok stands for changing the folder and
    // Apply for going on with the acquisition.
    box.SetButtonText(QMessageBox::Ok, tr("Model.ChangeCaseFolderDialog.changePathButton"));
    box.SetButtonText(QMessageBox::Apply, tr("Model.ChangeCaseFolderDialog.continueAcquisitionButton"));
    box.PushBackCheckBox(constants.notShowAgainText, true);
    const int answer = RunModal(box);
    // The check box counts only when one of the two buttons was pressed; any other end leaves the
    // setting as it was. A checked box stores false, so the next slotStartAcquisition skips the
    // question, even if the answer was to change the folder.
    if (answer == QMessageBox::Ok || answer == QMessageBox::Apply)
        dialogsManager_->GetSettings().SetShowMessageChangeCaseFolder(
            box.GetCheckBoxStatusByText(constants.notShowAgainText) != Qt::Checked);
    return answer;
}

} // namespace ModelViewController
