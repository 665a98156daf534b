/*
 * Takes the examiner from the export page to a written workbook, and shows the progress of
 * picture, multimedia and recovered-data exports. A browsed path is checked and kept in
 * exportPath_, tested once more on save and then handed on through signalOnExport; progress and
 * result come back through slots that switch between the start, progress and finish pages.
 * EnterStackedPage stores the page shown before, and cancelling or finishing takes it back with
 * PopPageState, so the two must stay paired. The menus are off from save until a status or error
 * slot turns them on again.
 */
#include "mainwindow/MVC_View.h"

#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Constants.h"
#include "platform/settings/Settings.h"
#include "pluginmanager/ExportDestination.h"
#include "ui_VelmoraKR.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/FileDialogChoice.h"
#include "widgets/ModalSeam.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace ModelViewController {

using namespace FormPages;

namespace {

    // Longer destinations are refused, extension included.
    constexpr int MaxExportPathLength = 218;

    // A name that holds the older workbook extension anywhere, the newer one included, keeps its name.
    bool NamesWorkbook(const QString& path)
    {
        return path.contains(QLatin1String(".xls"));
    }

    // Where the destination dialog first opens: the program's folder where its user may write there (a portable
    // copy); an installed copy's folder is closed to a plain user, who starts in the documents folder.
    QString FirstExportFolder()
    {
        const QString programFolder = QCoreApplication::applicationDirPath();
        // Creating a file in a folder takes both write and search permission, hence the two flags.
        // AT_EACCESS asks for the effective user, the one the later write is judged by, where
        // plain access() would ask for the real one.
        if (::faccessat(AT_FDCWD, QFile::encodeName(programFolder).constData(), W_OK | X_OK, AT_EACCESS) == 0)
            return programFolder;
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // Qt returns an empty string when it cannot determine the documents folder; the home
        // folder then stands in.
        return documents.isEmpty() ? QDir::homePath() : documents;
    }

} // namespace

// Starts disabled, since there is no case to save yet. The action is kept in a member so that
// slotModelOpened can enable it once a case is open.
void MVC_View::CreateSaveAsAction(QMenu* menu)
{
    actionSaveAs
        = AddEntry(menu, QT_TR_NOOP("Menu.File.SaveAs"), QKeySequence(Qt::CTRL + Qt::Key_S), false, &MVC_View::slotOnSaveAs);
}

void MVC_View::CreateExportToExcelAction(QMenu* menu)
{
    actionExportToExcel = AddEntry(menu, QT_TR_NOOP("Menu.File.ExportToExcel"), QKeySequence(), false, &MVC_View::slotOnExport);
}

void MVC_View::CreateExportToKorvathAction(QMenu* menu)
{
    actionExportToKorvath
        = AddEntry(menu, QT_TR_NOOP("Workspace.ExportTo.Korvath"), QKeySequence(), false, &MVC_View::slotOnExportToKorvath);
}

// When the export page is already shown, EnterStackedPage returns false and the path chosen so far
// survives. Otherwise the page before has just been stored, and the fields of the last export are
// emptied before the start page shows.
void MVC_View::slotOnExport()
{
    if (!EnterStackedPage(MainPage::ExportToExcel))
        return;
    form_->ExportLineEdit->clear();
    form_->labelState->clear();
    form_->lineEditSavedTo->clear();
    form_->OpenAfterSaveCheckBox->setChecked(false);
    form_->stackedToolBar->setCurrentIndex(ToolBarPage::BackToCase);
    form_->stackedMainPage->setCurrentIndex(MainPage::ExportToExcel);
    form_->stackedWidgetExport->setCurrentIndex(ExportPage::Start);
    // Only the chosen path is dropped. lastExportPath_ stays, so the next browse opens in the
    // folder used before.
    exportPath_.clear();
}

void MVC_View::slotOnExportBrowse()
{
    // The remembered value is a file path, so its folder is taken: /home/u/report.xlsx opens the
    // dialog in /home/u.
    const QString startFolder = lastExportPath_.isEmpty() ? FirstExportFolder() : QFileInfo(lastExportPath_).path();
    // One dialog for every pass, so that a refused choice shows again where it was made.
    QFileDialog dialog(mainWindow_, Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // A desktop's native dialog is no widget of ours: the modal seam could not reach it.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(tr("Export.SaveAs.DialogTitle", "ExportToExcel"));
    dialog.setDirectory(startFolder);
    dialog.setSidebarUrls(Settings::GetSidebarUrls());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("Export.Excel.FileExtenstion", "ExportToExcel"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);

    for (;;) {
        QString path = RunUntilChosen(dialog);
        // An empty path ends the browse with exportPath_ and the line edit as they were, so an
        // earlier choice stays valid.
        if (path.isEmpty())
            return;
        // The extension is added before the tests below, so that the length limit and the
        // destination check see the name that will be written.
        if (!NamesWorkbook(path))
            path += MVC_Constants::Instance()->excelFileExtension;
        // A network path ends the browse, while the two refusals below return to the dialog.
        // lastExportPath_ is not set yet, so the next browse does not start from the refused
        // folder.
        if (IsNetworkPath(path)) {
            QMessageBox box(QMessageBox::Critical, tr("Model.Error.InvalidPath.Title", "3"),
                tr("Model.Error.InvalidPath.Text", "3"), QMessageBox::Ok, mainWindow_);
            RunModal(box);
            return;
        }
        // The whole path counts, folders included, in UTF-16 units: 218 still passes, 219 is
        // refused.
        if (path.size() > MaxExportPathLength) {
            QMessageBox box(QMessageBox::Information, tr("Export.ErrorPath.Title"), tr("Export.ErrorPath.Text"), QMessageBox::Ok);
            RunModal(box);
            continue;
        }
        // Remembered before the destination check, so even after a refusal the next browse starts
        // in this folder.
        lastExportPath_ = path;
        if (!AcceptsExportDestination(path))
            continue;
        // Stored only after the checks have passed. The native separators are for display;
        // exportPath_ keeps Qt's forward slashes.
        exportPath_ = path;
        form_->ExportLineEdit->setText(QDir::toNativeSeparators(path));
        return;
    }
}

// Shared by browsing and saving. An empty refusal text means the destination is accepted; any
// other text is shown as it stands in a modal box, and the caller must not go on.
bool MVC_View::AcceptsExportDestination(const QString& path)
{
    const QString refusal = ExportDestinationRefusal(path);
    if (refusal.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Critical, tr("Export.Error", "ExportToExcel"), refusal, QMessageBox::Ok, mainWindow_);
    RunModal(box);
    return false;
}

void MVC_View::slotOnExportSave()
{
    // Looked at again: the file or its folder may have changed since it was chosen.
    if (!AcceptsExportDestination(exportPath_))
        return;
    // The menus and pages change before the signal goes out. A slot that answers within the
    // emission sets the finish page and enables the menus, and these lines would undo that if they
    // came after it.
    SetMenusEnabled(false);
    form_->stackedWidgetExport->setCurrentIndex(ExportPage::Progress);
    form_->stackedToolBar->setCurrentIndex(ToolBarPage::Empty);
    // The controller may refuse at once, inside this emission.
    emit signalOnExport(exportPath_, form_->OpenAfterSaveCheckBox->isChecked());
}

// Leaves the export page before anything is written: the choice is forgotten and the page stored
// by EnterStackedPage comes back.
void MVC_View::slotOnCancelExport()
{
    exportPath_.clear();
    form_->ExportLineEdit->clear();
    PopPageState();
}

// Only asks for the stop; the progress page stays until the export answers. The disabled button
// keeps a second click from sending the signal again, and slotShowStatus gives it back its caption
// and enables it.
void MVC_View::slotOnExportingCancel()
{
    form_->pushButtonExportingCancel->setEnabled(false);
    form_->pushButtonExportingCancel->setText(tr("VelmoraKR.pushButtonExportingAborting", "ExportToExcel"));
    emit signalOnExportCancel();
}

// Hides the destination fields, since an aborted export has none to show. They stay hidden until
// slotOnExportFinished.
void MVC_View::slotOnAbortExport()
{
    form_->labelExportedTo->hide();
    form_->lineEditSavedTo->hide();
    emit signalOnAbortExport();
}

// Neither label is reset between exports: the next one shows these until its own texts come.
void MVC_View::slotOnProgressExport(const QString& text)
{
    form_->labelEportProgressText->setText(text);
    form_->labelExportingToExcel->setText(tr("Export.Excel.ProgressText", "ExportToExcel"));
}

// Ends an export that ran, whether it succeeded or failed. An empty text from exportErrorText_
// means success. Menus and cancel button are restored on both paths, before the failure branch
// returns.
void MVC_View::slotShowStatus()
{
    const QString error = exportErrorText_();
    form_->stackedWidgetExport->setCurrentIndex(ExportPage::Finish);
    form_->stackedToolBar->setCurrentIndex(ToolBarPage::Empty);
    SetMenusEnabled(true);
    form_->pushButtonExportingCancel->setText(tr("VelmoraKR.pushButtonExportingCancel"));
    form_->pushButtonExportingCancel->setEnabled(true);
    if (!error.isEmpty()) {
        // Both values go into one arg call, which replaces the markers in a single pass. With two
        // chained calls, a %2 inside the path would be taken for the marker of the error text.
        ShowExportFailure(tr("Export.Status.Failed", "ExportToExcel").arg(QDir::toNativeSeparators(exportPath_), error));
        return;
    }
    form_->labelState->setText(tr("Export.Status.Success", "ExportToExcel"));
    form_->lineEditSavedTo->setText(QDir::toNativeSeparators(exportPath_));
}

// Shows a ready-made message without asking exportErrorText_. It also enables the menus, which
// slotOnExportSave may have disabled just before.
void MVC_View::slotShowExportError(const QString& result)
{
    ShowExportFailure(result);
    form_->stackedWidgetExport->setCurrentIndex(ExportPage::Finish);
    SetMenusEnabled(true);
}

// No workbook was written: the page names what failed and shows no destination.
void MVC_View::ShowExportFailure(const QString& text)
{
    form_->labelState->setText(text);
    form_->labelExportedTo->hide();
    form_->lineEditSavedTo->hide();
}

void MVC_View::slotOnExportFinished()
{
    // What an abort hid shows again for the next export.
    form_->labelExportedTo->show();
    form_->lineEditSavedTo->show();
    PopPageState();
}

// Keeps no record of earlier states: true enables every entry of the four menus, also those that
// were disabled before the export. A disabled action ignores its shortcut too, so Ctrl+O does
// nothing while an export runs.
void MVC_View::SetMenusEnabled(bool enabled)
{
    for (QPushButton* button : { form_->pushButtonFile, form_->pushButtonEdit, form_->pushButtonTools, form_->pushButtonHelp }) {
        if (QMenu* menu = button->menu()) {
            for (QAction* action : menu->actions())
                action->setEnabled(enabled);
        }
    }
}

void MVC_View::slotAddGraphicsToBookmark(int id)
{
    emit signalAddGraphicsToBookmark(id);
}

void MVC_View::slotExportGraphicsItem(int id)
{
    emit signalExportGraphicItem(id);
}

void MVC_View::slotExportAllGraphics()
{
    emit signalExportAllGraphics();
}

void MVC_View::slotExportAllMultimedias()
{
    emit signalExportAllMultimedias();
}

void MVC_View::slotExportAllRecoveredData()
{
    emit signalExportAllRecoveredData();
}

// Writes into the label that also carries the gallery's page range, so the range is gone once a
// picture export begins.
void MVC_View::slotExportGraphicsBegin(int count)
{
    ShowExportStart(form_->labelLoadingImages, count);
}

void MVC_View::slotExportGraphicsProgress(int index, int count)
{
    ShowExportProgress(form_->labelLoadingImages, index, count);
}

void MVC_View::slotExportMultimediasBegin(int count)
{
    ShowExportStart(form_->labelLoadingImagesMultimedia, count);
}

void MVC_View::slotExportMultimediasProgress(int index, int count)
{
    ShowExportProgress(form_->labelLoadingImagesMultimedia, index, count);
}

void MVC_View::slotExportRecoveredDataBegin(int count)
{
    ShowExportStart(form_->labelLoadingRecoveryData, count);
}

void MVC_View::slotExportRecoveredDataProgress(int index, int count)
{
    ShowExportProgress(form_->labelLoadingRecoveryData, index, count);
}

// Sets the line before the first item is reported: with a count of 12 it ends in "(Item  0  of
// 12)".
void MVC_View::ShowExportStart(QLabel* label, int count)
{
    label->setText(tr("Progress.Label.Export") + QStringLiteral(" (Item  0  of ") + QString::number(count) + QLatin1Char(')'));
}

// The last item already reads as done while it is written; nothing resets the line when the export ends.
void MVC_View::ShowExportProgress(QLabel* label, int index, int count)
{
    // index counts from zero. With a count of 3, index 0 gives "(Item 1 of 3)", index 1 gives
    // "(Item 2 of 3)" and index 2 gives "3 Items".
    if (index + 1 < count)
        label->setText(tr("Progress.Label.Export") + QStringLiteral(" (Item ") + QString::number(index + 1)
            + QStringLiteral(" of ") + QString::number(count) + QLatin1Char(')'));
    else
        label->setText(QString::number(count) + QStringLiteral(" Items"));
}

void MVC_View::slotOnSaveAs()
{
    emit signalOnSaveAs();
}

void MVC_View::slotOnExportToKorvath()
{
    emit signalExportCaseToKorvath();
}

} // namespace ModelViewController
