/*
 * Runs the view's side of validating a case: one modal dialog shows the progress, offers a cancel
 * button and then turns into the result. The request leaves as signalOnValidate; once the dialog
 * is open, the progress and result slots change it in place while its modal loop runs. The dialog
 * is built at the first run and kept in validateDialog_ for the later ones.
 */
#include "mainwindow/MVC_View.h"

#include "widgets/ModalSeam.h"
#include "widgets/ValidateDialog.h"

#include <QKeySequence>
#include <QMenu>
#include <QPixmap>

namespace ModelViewController {

void MVC_View::CreateValidateCaseAction(QMenu* menu)
{
    actionValidateCase = AddEntry(
        menu, QT_TR_NOOP("Menu.Tools.ValidateCase"), QKeySequence(Qt::CTRL + Qt::Key_L), false, &MVC_View::slotValidateCase);
}

void MVC_View::slotValidateCase()
{
    emit signalOnValidate();
}

// The controller has started the validator just before: its reports arrive while the dialog runs.
void MVC_View::slotShowValidationDialog()
{
    if (!validateDialog_) {
        // A top-level window of its own; without the edition's sheet it keeps its form's.
        validateDialog_ = std::make_shared<ValidateDialog>(DialogStyleSheetPath(QStringLiteral("ValidateDialog.qss")));
        // Connected once, together with the dialog's creation: connecting on each run would
        // deliver a cancel or a progress report several times over.
        connect(validateDialog_.get(), &ValidateDialog::signalOnCancelValidate, this, &MVC_View::slotOnCancelValidate);
        connect(this, &MVC_View::signalOnValidateSetProgress, validateDialog_.get(), &ValidateDialog::slotSetProgressState);
    }
    // The bar keeps the last run's value until the validator's first report.
    validateDialog_->SetIcon(QPixmap());
    // A reused dialog still wears its last result, such as an Ok button and a hidden bar, so the
    // waiting look is put back before the modal loop starts.
    validateDialog_->SetButtonText(tr("Validation.Button.Cancel"));
    validateDialog_->SetProgressVisible(true);
    validateDialog_->SetText(tr("Validation.Label.WaitText"));
    validateDialog_->SetCancelEnabled(true);
    RunModal(*validateDialog_);
}

void MVC_View::slotOnSetProgress(int progress)
{
    emit signalOnValidateSetProgress(progress);
}

void MVC_View::slotSetValidationProgress(int progress)
{
    if (validateDialog_)
        validateDialog_->SetProgress(progress);
}

void MVC_View::slotOnCancelValidate()
{
    emit signalOnCancelValidate();
}

void MVC_View::slotShowGoodValidateResult()
{
    ShowValidationResult(
        tr("Validation.Result.Valid"), QStringLiteral(":/VelmoraKR/Resources/Images/Check.png"), tr("Validation.Button.Ok", "1"));
}

void MVC_View::slotShowBadValidateResult()
{
    ShowValidationResult(tr("Validation.Result.Invalid"), QStringLiteral(":/VelmoraKR/Resources/Images/warning.png"),
        tr("Validation.Button.Ok", "2"));
}

void MVC_View::ShowValidationResult(const QString& text, const QString& iconPath, const QString& buttonText)
{
    // A result that finds no dialog is dropped without a message.
    if (!validateDialog_)
        return;
    validateDialog_->SetText(text);
    validateDialog_->SetIcon(QPixmap(iconPath));
    validateDialog_->SetProgressVisible(false);
    validateDialog_->SetButtonText(buttonText);
}

void MVC_View::slotShowCaseCorrupted()
{
    // The modal dialog is closed first, so that the message does not have to compete with it for
    // input.
    if (validateDialog_)
        validateDialog_->CloseDialog();
    slotShowMessage(tr("Model.Error.TitleCaseCorrupted"), tr("Model.Error.CaseCorrupted"), MessageIcon::Information);
}

} // namespace ModelViewController
