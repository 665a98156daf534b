#include "mainwindow/MVC_View_KRBOX.h"

#include "mainwindow/VelmoraKR.h"
#include "platform/tracing/Tracing.h"
#include "ui_VelmoraKR.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/ModalSeam.h"
#include "widgets/WaitDialogWidget.h"

#include <QFileInfo>
#include <QPushButton>

#include <mutex>

namespace ModelViewController {

namespace {

    void CloseWaitDialog(const std::shared_ptr<QDialog>& dialog)
    {
        if (auto* wait = dynamic_cast<WaitDialogWidget*>(dialog.get()))
            wait->CloseDialog();
    }

} // namespace

void MVC_View_KRBOX::slotSaveCaseClicked()
{
    TRACE_METHOD("ModelViewController::MVC_View_KRBOX::slotSaveCaseClicked");
    // Never waited for: only a save further up this thread's stack holds it, while the controller processes events.
    std::unique_lock<QMutex> saving(saveCaseMutex_, std::try_to_lock);
    if (!saving.owns_lock())
        return;
    auto box = std::make_shared<CustomMessageBox>(
        QMessageBox::Information, tr("MVC_View_KRBOX.Waiting"), tr("MVC_View_KRBOX.Save"), QMessageBox::Cancel, mainWindow_);
    box->show();
    QFileInfo drive;
    // Returns once a drive is found or the examiner has closed the box.
    emit signalWaitFlashDrive(box, drive);
    if (box && box->isVisible()) {
        box->close();
        emit signalSaveCase(drive);
    }
    saving.unlock();
    box.reset();
}

void MVC_View_KRBOX::slotSaveCaseStart(std::shared_ptr<QDialog>& dialog)
{
    // The copy to the drive ends at the window's close, as at a signal: the window stays the examiner's meanwhile,
    // and its own buttons, which would start other work with the case, wait for the copy.
    WaitDialogWidget& wait = MakeWaitDialog(dialog, tr("MVC_View_KRBOX.Wait"));
    HoldButtonsWhile(wait);
    wait.ShowBeside(mainWindow_);
}

void MVC_View_KRBOX::slotSaveCaseDone(std::shared_ptr<QDialog>& dialog, const QString& savedPath)
{
    CloseWaitDialog(dialog);
    slotShowMessage(
        tr("MVC_View_KRBOX.SavingCase"), tr("MVC_View_KRBOX.SavingCaseSuccessfully") + QFileInfo(savedPath).fileName());
}

void MVC_View_KRBOX::slotDeleteCaseClicked()
{
    CustomMessageBox question(QMessageBox::Question, tr("MVC_View_KRBOX.DeleteCase.Confirmation.Title"),
        tr("MVC_View_KRBOX.DeleteCase.Confirmation.Text"), QMessageBox::Yes | QMessageBox::No, mainWindow_);
    if (RunModal(question) == QMessageBox::Yes)
        slotOnDeleteCase();
}

void MVC_View_KRBOX::slotOnDeleteCase()
{
    emit signalDeleteCase();
    // The case is closed whether or not its file could be removed: the title names no case any more.
    mainWindow_->SetTitleWithoutCase();
    EnableActions(CaseWithNewData);
    slotShowWelcome();
}

void MVC_View_KRBOX::slotCaseDeleteStart(std::shared_ptr<QDialog>& dialog)
{
    WaitDialogWidget& wait = MakeWaitDialog(dialog, tr("MVC_View_KRBOX.WaitCleaning"));
    wait.setWindowModality(Qt::WindowModal);
    wait.show();
}

void MVC_View_KRBOX::slotCaseDeleteDone(std::shared_ptr<QDialog>& dialog)
{
    CloseWaitDialog(dialog);
}

void MVC_View_KRBOX::slotCaseDeleteError(std::shared_ptr<QDialog>& dialog)
{
    CloseWaitDialog(dialog);
    slotShowMessage(tr("MVC_View_KRBOX.CaseCleanup"), tr("MVC_View_KRBOX.ErrorCaseCleanup"));
}

void MVC_View_KRBOX::HoldButtonsWhile(const QObject& holder)
{
    for (QPushButton* button : { form_->pushButtonSaveCase, form_->pushButtonDeleteCase, form_->pushButtonBackToCase,
             form_->pushButtonStartAcquisition_VKRBOX }) {
        if (!button->isEnabled())
            continue;
        button->setEnabled(false);
        connect(&holder, &QObject::destroyed, button, [button] { button->setEnabled(true); });
    }
}

WaitDialogWidget& MVC_View_KRBOX::MakeWaitDialog(std::shared_ptr<QDialog>& dialog, const QString& text)
{
    auto* wait = new WaitDialogWidget(mainWindow_, Qt::Tool | Qt::FramelessWindowHint);
    // The holder owns it from here on; the dialog leaves its parent when the holder deletes it.
    dialog.reset(wait);
    wait->SetProgress(-1);
    wait->SetText(text);
    return *wait;
}

} // namespace ModelViewController
