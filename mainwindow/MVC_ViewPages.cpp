/*
 * Decides which main page and toolbar show, and follows a case from opening or creation to
 * closing. Pages entered for a while (about, options, export, case details) store the page before
 * with PushPageState and return to it with PopPageState, so each push needs its pop.
 * slotModelAboutToOpen sets a flag that slotModelOpened uses up, to tell a case opened from its
 * file from a newly created one. Option values and edited case details leave through signals and
 * are not saved here.
 */
#include "mainwindow/MVC_View.h"

#include "controls/GraphicsViewWidget.h"
#include "controls/MainTreeWidget.h"
#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "platform/links/SymbolicLinkHelper.h"
#include "platform/settings/Settings.h"
#include "platform/utils/QtFiles.h"
#include "ui_VelmoraKR.h"
#include "widgets/CaseInfoDialogWidget.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/DialogsManager.h"
#include "widgets/FileDialogChoice.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace ModelViewController {

using namespace FormPages;

namespace {

    constexpr qint64 BytesPerMiB = 1024 * 1024;

    bool SurvivesLatin1(const QString& path)
    {
        // toLatin1 puts a question mark for a character it cannot hold, so the way back differs: a
        // folder with é survives, one with Ж comes back with ? and fails.
        return QString::fromLatin1(path.toLatin1()) == path;
    }

} // namespace

void MVC_View::slotShowWelcome()
{
    emit signalShowWelcomePage();
}

void MVC_View::slotViewShowWelcome(DataBaseModelState state)
{
    emit signalEnableActions(state);
    form_->stackedMainPage->setCurrentIndex(MainPage::Welcome);
    form_->stackedToolBar->setCurrentIndex(ToolBarPage::BackToCase);
}

// Sets the pages directly and pops nothing, so a stored page state stays where it is.
void MVC_View::slotBackToCase()
{
    form_->stackedMainPage->setCurrentIndex(MainPage::ViewData);
    form_->stackedToolBar->setCurrentIndex(ToolBarPage::MainToolbar);
}

void MVC_View::slotPushButtonOpenCaseClicked()
{
    emit signalPushButtonOpenCaseClicked();
}

// After CaseOpen, EnableActions stops at the entries for opening, acquisition and exit and the
// welcome widgets.
void MVC_View::slotSelectDeviceCancel()
{
    PopPageState();
    emit signalEnableActions(CaseOpen);
}

// False means the page is already shown and the caller must leave it alone. True means one state
// was stored, and the caller sets the new page itself. Going from the case to options and then to
// about pops back to the case and stores it again, so closing about shows the case, not the
// options.
bool MVC_View::EnterStackedPage(int mainPage)
{
    const int shown = form_->stackedMainPage->currentIndex();
    if (shown == mainPage)
        return false;
    // The options, about and export pages take each other's place instead of stacking, so that leaving one returns to
    // the page shown before any of them.
    if (shown == MainPage::Options || shown == MainPage::About || shown == MainPage::ExportToExcel)
        PopPageState();
    PushPageState();
    return true;
}

void MVC_View::slotAbout()
{
    if (!EnterStackedPage(MainPage::About))
        return;
    form_->stackedToolBar->setCurrentIndex(ToolBarPage::Empty);
    form_->stackedMainPage->setCurrentIndex(MainPage::About);
}

void MVC_View::slotAboutClosed()
{
    PopPageState();
}

void MVC_View::slotOptions()
{
    if (!EnterStackedPage(MainPage::Options))
        return;
    // Asks for the stored settings before the page shows; slotRestoreOptions puts them into the
    // fields.
    emit signalOptionsRestore();
    form_->stackedMainPage->setCurrentIndex(MainPage::Options);
    form_->stackedToolBar->setCurrentIndex(ToolBarPage::Empty);
}

void MVC_View::slotOptionsCancel()
{
    // Puts the stored values back over the abandoned edits before leaving.
    emit signalOptionsRestore();
    PopPageState();
}

void MVC_View::slotOptionsChanged()
{
    emit signalOptionsChanged(
        form_->checkBoxPluginLogs->isChecked(), form_->checkBoxSerialLogs->isChecked(), form_->lineEditCasesFolder->text());
    PopPageState();
}

void MVC_View::slotRestoreOptions(Settings& settings)
{
    form_->checkBoxPluginLogs->setChecked(settings.GetPluginLogs());
    form_->checkBoxSerialLogs->setChecked(settings.GetSerialLogs());
    form_->lineEditCasesFolder->setText(QDir::toNativeSeparators(settings.GetCasesFolder()));
}

// Both keys are looked up with the disambiguation "3", so a new refusal needs its translations
// there.
void MVC_View::ShowFolderRefusal(const char* titleKey, const char* textKey)
{
    CustomMessageBox box(QMessageBox::Critical, tr(titleKey, "3"), tr(textKey, "3"), QMessageBox::Ok, mainWindow_);
    RunModal(box);
}

void MVC_View::slotBrowseFolder()
{
    // Starts from the folder in the field, or from the program's folder when the field is empty.
    QString startFolder = form_->lineEditCasesFolder->text();
    if (startFolder.isEmpty())
        startFolder = QCoreApplication::applicationDirPath();
    const std::shared_ptr<QFileDialog> chooser = dialogsManager_->GetBrowseDirectoryDialog(startFolder);
    if (RunModal(*chooser) != QDialog::Accepted || chooser->selectedFiles().isEmpty())
        return;
    const QString path = chooser->selectedFiles().constFirst();
    // Changes only the text on the options page; it is sent on by slotOptionsChanged and dropped
    // by cancelling.
    if (AcceptCasesFolder(path) && !path.isEmpty())
        form_->lineEditCasesFolder->setText(QDir::toNativeSeparators(path));
}

// The checks run in order and the first that fails shows its message, so one refusal gives one
// box. The network test comes first, before the disk is asked about the folder.
bool MVC_View::AcceptCasesFolder(const QString& path)
{
    if (IsNetworkPath(path)) {
        ShowFolderRefusal(QT_TR_NOOP("Model.Error.InvalidPath.Title"), QT_TR_NOOP("Model.Error.InvalidPath.Text"));
        return false;
    }
    if (!QDir(path).exists()) {
        ShowFolderRefusal(QT_TR_NOOP("Model.Error.AccessDenied.Title"), QT_TR_NOOP("Model.Error.AccessDenied.Text"));
        return false;
    }
    // A path outside Latin-1 is accepted only where symbolic links are supported. Support is asked
    // for only when the path needs it, as the left test decides first.
    if (!SurvivesLatin1(path) && checkLinkSupport_() != SymbolicLinkHelper::Supported) {
        ShowFolderRefusal(QT_TR_NOOP("Model.Error.InvalidPath.Title"), QT_TR_NOOP("Model.CasesInvalidDefaultFolder.Message"));
        return false;
    }
    if (!Utils::IsFolderWritable(path)) {
        ShowFolderRefusal(QT_TR_NOOP("Model.Error.LockedFolder.Message"), QT_TR_NOOP("Model.Error.NoPermissions.Message"));
        return false;
    }
    return true;
}

void MVC_View::slotModelAboutToOpen()
{
    form_->mainTree->Clear();
    // A case opened from its file was not acquired from the device picked last.
    selectedDevice = Autodetect::DeviceInfo();
    openingFromFile_ = true;
}

// Makes the opened case the one shown and clears what the last one left in the galleries and
// panels. The flag from slotModelAboutToOpen is reset when read, so the recorded device name is
// read once and not for a case created later. With a null model the flag is not read and stays
// set.
void MVC_View::slotModelOpened(Model::DatabaseModel* model)
{
    imageHolder_.SetModel(model);
    // Reading the root item attaches the case on this thread: a new case, whose acquisition is starting, is not read.
    if (model && std::exchange(openingFromFile_, false))
        ShowRecordedDeviceName(*model);
    ShowEmptyDataPage(tr("DataPage.Label.PickCategory"));
    form_->textExtendedBrowser->setPlaceholderText(tr("ExtendedView.Label.NoCell"));
    form_->stackedMainPage->setCurrentIndex(MainPage::ViewData);
    form_->stackedToolBar->setCurrentIndex(ToolBarPage::MainToolbar);
    form_->GraphicsViewWidgetClass->Clear();
    form_->MultimediaViewWidgetClass->Clear();
    form_->RecoveryDataViewWidgetClass->Clear();
    slotHideMainRecoveredDataViewer();
    SetPropertiesPanelVisible(false);
    if (form_->dockWidgetAcquisition->features().testFlag(QDockWidget::DockWidgetClosable))
        form_->widgetAcquisition->hide();
    caseOpened_ = true;
    // CaseWithNewData takes EnableActions past its early return, so the File menu and the case's
    // buttons are enabled too.
    EnableActions(CaseWithNewData);
    for (QAction* action : { actionCaseInfo, actionExportToExcel, actionExportToKorvath, actionBookmarks, actionProperties,
             actionAcquisitionDetails, actionExtendedView, actionSearchResult, actionSaveAs, actionValidateCase }) {
        if (action)
            action->setEnabled(true);
    }
}

void MVC_View::slotCaseCreated(const QString& casePath)
{
    // Must be set before slotUpdateTotalSize, which reads the file size from this path.
    casePath_ = casePath;
    slotUpdateTotalSize();
    DisableActions();
    caseOpened_ = true;
    emit signalRenameMainTitle(casePath);
}

void MVC_View::slotRenameMainTitle(const QString& casePath)
{
    mainWindow_->SetTitleFromPath(casePath);
}

// Empties the case page and turns the case's entries off. A caseCreationPage of -1 means that no
// case is being created; only then are the start entries enabled again, and title and page reset.
void MVC_View::slotModelClosed()
{
    // Comes before the signal: run after it, this would switch off the entries that NoCaseOpen
    // enables.
    DisableActions();
    if (caseCreationPage == -1)
        emit signalEnableActions(NoCaseOpen);
    form_->stackedWidgetData->setCurrentIndex(DataPage::Empty);
    form_->widgetPropertiesView->hide();
    form_->GraphicsViewWidgetClass->Clear();
    form_->MultimediaViewWidgetClass->Clear();
    form_->mainTree->Clear();
    form_->labelDeviceImage->setPixmap(QPixmap());
    form_->labelDeviceModel->setText(QString());
    form_->widgetPropertiesView->hide();
    form_->pushButtonViewProperties->setEnabled(false);
    form_->tabExtendedView->hide();
    form_->widgetRecoveredDataViewer->hide();
    // The title and the page say what is open: a refused open or a discarded case leaves nothing, and the case page
    // would show an empty tree with its buttons greyed. A case being created comes with its own title and page.
    if (caseCreationPage != -1)
        return;
    mainWindow_->SetTitleWithoutCase();
    // Only the case page is replaced. Another page, such as the options, stays in front.
    if (form_->stackedMainPage->currentIndex() == MainPage::ViewData) {
        form_->stackedMainPage->setCurrentIndex(MainPage::Welcome);
        form_->stackedToolBar->setCurrentIndex(ToolBarPage::Empty);
    }
}

void MVC_View::slotViewCaseInfo()
{
    emit signalOnShowCaseInfo();
}

// The page state is popped whether the dialog is accepted or not. Edited details go out only on
// acceptance, and before the pop.
void MVC_View::slotOnShowCaseInfo(const Model::CaseInfo& caseInfo, const QHash<QString, int>& columnLengths)
{
    PushPageState();
    CaseInfoDialogWidget dialog(
        QStringLiteral(":/VelmoraKR/Resources/Stylesheets/") + GetEditionFolder() + QStringLiteral("CaseInfoDialogWidget.qss"));
    dialog.SetCaseInfo(caseInfo, columnLengths);
    if (RunModal(dialog) == QDialog::Accepted)
        emit signalCaseInfoChanged(dialog.GetCaseInfo());
    PopPageState();
}

void MVC_View::slotUpdateTotalSize()
{
    // Integer division drops the fraction: 5767168 bytes are 5.5 MiB and show as 5 MB, and a file
    // under 1 MiB shows 0. A missing file has size 0.
    const qint64 wholeMiB = QFileInfo(casePath_).size() / BytesPerMiB;
    form_->labelTotalStored_2->setText(QString::number(wholeMiB) + QStringLiteral(" MB"));
}

void MVC_View::slotAboutQT()
{
    QApplication::aboutQt();
}

void MVC_View::slotCheckForUpdates()
{
    emit signalCheckUpdates();
}

// Swaps two buttons, of which one is set visible at a time: true offers the way back to the
// thumbnails, false the way to the welcome page.
void MVC_View::slotChangeToolbarButton(bool hide)
{
    form_->pushButtonBackToWelcomeViewPage->setVisible(!hide);
    form_->pushButtonBackToThumbnails->setVisible(hide);
    // A picture picked or left: the panels follow it.
    slotSelectionLeftCell();
    RefreshShownProperties();
}

} // namespace ModelViewController
