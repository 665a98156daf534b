/*
 * Runs a dialog whose closing hangs on one flag: closeEvent refuses every close until CloseDialog
 * sets closeAllowed_, and uses the flag up with the close it lets through. A click on the button,
 * which Escape also triggers, goes to slotOnValidateCancel, which tells the listeners and then
 * closes. The setters write straight to the form's widgets and keep no state of their own.
 */
#include "widgets/ValidateDialog.h"

#include "ui_ValidateDialog.h"
#include "widgets/StyleSheetFile.h"
#include "widgets/StyleSheetReplacement.h"

#include <QCloseEvent>
#include <QKeyEvent>

ValidateDialog::ValidateDialog(QString styleSheetPath, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui_(std::make_unique<Ui::validationDialog>())
{
    ui_->setupUi(this);
    setWindowTitle(tr("ValidateDialog.Title"));
    ui_->labelValidation->setText(tr("ValidateDialog.labelValidation"));
    ui_->pushButtonValidateOk->setText(tr("ValidateDialog.pushButtonValidateOk"));
    ui_->pushButtonValidateCancel->setText(tr("ValidateDialog.pushButtonValidateCancel"));

    // This button stays hidden; SetButtonText relabels the other one instead.
    ui_->pushButtonValidateOk->hide();
    connect(ui_->pushButtonValidateCancel, &QPushButton::clicked, this, &ValidateDialog::slotOnValidateCancel);
    ui_->widgetIcon->hide();

    // Without the edition's file the form's own light sheet stays.
    if (const auto sheet = LoadStyleSheetFile(styleSheetPath))
        ReplaceStyleSheet(*this, *sheet);

    // No minimise or maximise button; the close button a window manager may still draw is refused in closeEvent.
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
}

ValidateDialog::~ValidateDialog() = default;

void ValidateDialog::SetText(const QString& text)
{
    ui_->labelValidation->setText(text);
}

void ValidateDialog::SetIcon(QPixmap pixmap)
{
    const bool withIcon = pixmap.width() != 0;
    ui_->horizontalSpacerMessageLeft->changeSize(0, 0, withIcon ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    // The layout keeps the spacer's old size until it is invalidated.
    ui_->horizontalLayoutMessage->invalidate();
    ui_->widgetIcon->setVisible(withIcon);
    ui_->labelIcon->setPixmap(pixmap);
}

void ValidateDialog::SetProgress(int value)
{
    if (value < 0) {
        ui_->progressBarValidate->hide();
        return;
    }
    // A value of 0 or more also undoes SetProgressVisible(false).
    ui_->progressBarValidate->show();
    // QProgressBar ignores a value above its maximum, so the maximum goes first: 150 against 100
    // leaves the bar unchanged.
    ui_->progressBarValidate->setValue(value);
}

void ValidateDialog::SetProgressVisible(bool visible)
{
    ui_->progressBarValidate->setVisible(visible);
}

void ValidateDialog::SetProgressMaximum(int maximum)
{
    ui_->progressBarValidate->setMaximum(maximum);
}

int ValidateDialog::GetProgressMaximum() const
{
    return ui_->progressBarValidate->maximum();
}

void ValidateDialog::SetButtonText(QString text)
{
    ui_->pushButtonValidateCancel->setText(text);
}

void ValidateDialog::SetCancelEnabled(bool enabled)
{
    ui_->pushButtonValidateCancel->setEnabled(enabled);
}

void ValidateDialog::CloseDialog()
{
    closeAllowed_ = true;
    close();
}

void ValidateDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape acts as the one visible button, whether it reads Cancel or OK.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // QDialog would answer Escape with reject(), past the button and its signal. A disabled
        // button ignores click(), so Escape then does nothing.
        ui_->pushButtonValidateCancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ValidateDialog::closeEvent(QCloseEvent* event)
{
    if (!closeAllowed_) {
        event->ignore();
        return;
    }
    // Shown again, the dialog refuses closes as before.
    closeAllowed_ = false;
    event->accept();
    // QDialog's handling rejects, which hides the window and ends exec().
    QDialog::closeEvent(event);
}

void ValidateDialog::slotOnValidateCancel()
{
    // Stops a second click while the signal's slots run. The button stays disabled after the
    // close, so showing the dialog again calls for SetCancelEnabled(true).
    ui_->pushButtonValidateCancel->setEnabled(false);
    emit signalOnCancelValidate();
    CloseDialog();
}

void ValidateDialog::slotSetProgressState(int progress)
{
    SetProgress(progress);
}
