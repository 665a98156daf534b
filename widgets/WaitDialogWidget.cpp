/*
 * Shows a wait message that stays up until its opener ends it. closeEvent refuses each close and
 * announces it through signalCloseRefused until CloseDialog sets closeAllowed_; nothing resets
 * that flag, so later closes go through too. ShowBeside ties the signal to the window's close(),
 * which turns a refused close into one of the window.
 */
#include "widgets/WaitDialogWidget.h"

#include "ui_WaitDialog.h"
#include "widgets/StyleSheetReplacement.h"

#include <QCloseEvent>

WaitDialogWidget::WaitDialogWidget(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui_(std::make_unique<Ui::WaitDialog>())
{
    ui_->setupUi(this);
    setWindowTitle(tr("WaitDialogWidget.Title"));
    ui_->label->setText(tr("WaitDialogWidget.Label"));
    // The dialog's only look: no edition sheet applies to it.
    ReplaceStyleSheet(*this, QStringLiteral("background-color: rgb(120, 120, 120);"));
}

WaitDialogWidget::~WaitDialogWidget() = default;

void WaitDialogWidget::SetText(const QString& text)
{
    ui_->label->setText(text);
}

void WaitDialogWidget::SetProgress(int value)
{
    if (value < 0) {
        ui_->progressBar->hide();
        return;
    }
    ui_->progressBar->show();
    ui_->progressBar->setValue(value);
}

void WaitDialogWidget::SetMaximum(int maximum)
{
    ui_->progressBar->setMaximum(maximum);
}

int WaitDialogWidget::GetMaximum() const
{
    return ui_->progressBar->maximum();
}

bool WaitDialogWidget::CloseDialog()
{
    closeAllowed_ = true;
    return close();
}

void WaitDialogWidget::ShowBeside(QWidget* window)
{
    // A modal dialog, of the window or of the application, makes the window system's close of the window go unseen.
    setWindowModality(Qt::NonModal);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The unique connection keeps repeated calls for one window from closing it twice per refusal.
    if (window)
        connect(this, &WaitDialogWidget::signalCloseRefused, window, &QWidget::close, Qt::UniqueConnection);
    show();
}

void WaitDialogWidget::closeEvent(QCloseEvent* event)
{
    if (closeAllowed_) {
        // QDialog's handler, which would reject, is not called; close() itself hides the window.
        event->accept();
        return;
    }
    event->ignore();
    emit signalCloseRefused();
}
