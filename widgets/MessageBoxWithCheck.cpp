/*
 * Builds a dialog around the icon and the standard buttons of a QMessageBox. The map buttonFlags_
 * ties each button to its flag: a click looks up the flag and closes the dialog with it, while
 * ButtonOfFlag searches the other way. The check boxes are rows of a list widget, whose
 * itemChanged signal makes ApplyOkRule decide again from requiredBoxes_ whether Ok is enabled.
 */
#include "widgets/MessageBoxWithCheck.h"

#include "platform/tracing/Tracer.h"
#include "ui_MessageBoxWithCheck.h"
#include "widgets/StyleSheetFile.h"
#include "widgets/StyleSheetReplacement.h"

#include <QPushButton>

#include <algorithm>

#include <stdexcept>

namespace {

// Qt's standard buttons are single bits from Ok, 0x400, to RestoreDefaults, 0x8000000, so doubling
// the flag visits each of them once.
const int FirstButtonFlag = QMessageBox::Ok;
const int LastButtonFlag = QMessageBox::RestoreDefaults;

[[noreturn]] void LogAndThrow(const char* function, const std::string& message)
{
    Tracer::PrintError("Function: %s, ERROR: %s", function, message.c_str());
    throw std::runtime_error(message);
}

// The lowest standard-button flag in the value, 0 when it holds none.
int LowestButtonFlag(int value)
{
    // For Yes | No, 0x14000, the loop doubles 0x400 four times and returns Yes, 0x4000.
    for (int flag = FirstButtonFlag; flag <= LastButtonFlag; flag <<= 1) {
        if (value & flag)
            return flag;
    }
    return 0;
}

} // namespace

MessageBoxWithCheck::MessageBoxWithCheck(QString styleSheetPath, QMessageBox::Icon icon, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , ui_(std::make_unique<Ui::MessageBoxWithCheckClass>())
{
    ui_->setupUi(this);
    setWindowTitle(title);
    ui_->labelMainText->setText(text);
    ui_->labelDetailedText->clear();
    ui_->labelDetailedText->hide();

    messageBox_ = std::make_shared<QMessageBox>(
        icon, QString(), QString(), buttons, nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const QPixmap pixmap = messageBox_->iconPixmap();
    // With QMessageBox::NoIcon the pixmap is null and its size 0 by 0, so the label takes no room.
    ui_->labelIcon->setPixmap(pixmap);
    ui_->labelIcon->setMinimumSize(pixmap.size());
    ui_->labelIcon->setMaximumSize(pixmap.size());

    // The buttons join the row in ascending order of their flags, not in the platform's usual
    // order: Ok, for instance, is added before Cancel.
    for (int flag = FirstButtonFlag; flag <= LastButtonFlag; flag <<= 1) {
        if (!(buttons & flag))
            continue;
        QAbstractButton* button = messageBox_->button(QMessageBox::StandardButton(flag));
        connect(button, &QAbstractButton::clicked, this, &MessageBoxWithCheck::slothandleButtonClicked);
        buttonFlags_.insert(button, flag);
        // The layout takes the button out of the message box and makes it a child of this dialog.
        ui_->horizontalLayoutButtons->addWidget(button);
    }

    if (!connect(ui_->listWidget, &QListWidget::itemChanged, this, &MessageBoxWithCheck::slotHandleCheckBoxChanged)) {
        const std::string message = std::string("Error in function ") + "MessageBoxWithCheck::MessageBoxWithCheck"
            + ", signal was not connected to slot";
        Tracer::PrintError("%s", message.c_str());
        throw std::runtime_error(message);
    }
    ApplyOkRule();

    if (const auto sheet = LoadStyleSheetFile(styleSheetPath))
        ReplaceStyleSheet(*this, *sheet);
}

MessageBoxWithCheck::~MessageBoxWithCheck() = default;

void MessageBoxWithCheck::PushBackCheckBox(const QString& text, bool optional)
{
    // The text is the only key by which a box is found again, so it must be unique among optional
    // and required boxes alike.
    if (FindCheckBox(text) != nullptr) {
        LogAndThrow("MessageBoxWithCheck::PushBackCheckBox",
            "CheckBox with text \"" + text.toLocal8Bit().toStdString() + "\" have been already pushed");
    }
    if (optional) {
        ui_->listWidget->addItem(text);
    } else {
        // The item joins requiredBoxes_ before its state is set below, so the change signal
        // already counts it: Ok is disabled at once, even if all earlier boxes were checked.
        auto item = std::make_shared<QListWidgetItem>(text);
        requiredBoxes_.push_back(item);
        ui_->listWidget->addItem(item.get());
    }
    // Setting the state runs the Ok rule through the list's change signal.
    ui_->listWidget->item(ui_->listWidget->count() - 1)->setCheckState(Qt::Unchecked);
    FitListToRows();
}

Qt::CheckState MessageBoxWithCheck::GetCheckBoxStatusByText(const QString& text) const
{
    const QListWidgetItem* item = FindCheckBox(text);
    if (item == nullptr) {
        LogAndThrow("MessageBoxWithCheck::GetCheckBoxStatusByText",
            "CheckBox with text \"" + text.toLocal8Bit().toStdString() + "\" is not found");
    }
    return item->checkState();
}

void MessageBoxWithCheck::SetButtonText(QMessageBox::StandardButton button, const QString& text)
{
    QAbstractButton* found = ButtonOfFlag(LowestButtonFlag(button));
    if (found == nullptr)
        throw std::runtime_error("Button not found");
    found->setText(text);
}

void MessageBoxWithCheck::SetDetailedText(const QString& text)
{
    ui_->labelDetailedText->setText(text);
    ui_->labelDetailedText->setVisible(!text.isEmpty());
}

void MessageBoxWithCheck::slothandleButtonClicked()
{
    // There is a sender only while a signal runs this slot; a plain call leaves the dialog open.
    auto* button = qobject_cast<QAbstractButton*>(sender());
    if (button == nullptr)
        return;
    // The flag becomes the result of exec(), so Cancel returns 0x400000 and not QDialog::Rejected,
    // which is 0.
    done(buttonFlags_.value(button, 0));
}

void MessageBoxWithCheck::slotHandleCheckBoxChanged(QListWidgetItem*)
{
    ApplyOkRule();
}

QListWidgetItem* MessageBoxWithCheck::FindCheckBox(const QString& text) const
{
    // Case counts, so "Copy" and "copy" are two different boxes.
    const auto items = ui_->listWidget->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return items.isEmpty() ? nullptr : items.first();
}

QAbstractButton* MessageBoxWithCheck::ButtonOfFlag(int flag) const
{
    // Flag 0 is LowestButtonFlag's answer for no button. The reverse lookup is unambiguous because
    // the constructor inserts each flag at most once.
    return flag == 0 ? nullptr : buttonFlags_.key(flag, nullptr);
}

void MessageBoxWithCheck::ApplyOkRule()
{
    QAbstractButton* ok = ButtonOfFlag(QMessageBox::Ok);
    // Without an Ok button the required boxes restrict nothing.
    if (ok == nullptr)
        return;
    // The test holds for an empty list, so Ok is enabled as long as no required box has been
    // added. Optional boxes are not in this list and have no say.
    const bool allChecked = std::all_of(requiredBoxes_.begin(), requiredBoxes_.end(),
        [](const std::shared_ptr<QListWidgetItem>& box) { return box->checkState() == Qt::Checked; });
    ok->setEnabled(allChecked);
}

void MessageBoxWithCheck::FitListToRows()
{
    int height = 0;
    // The sum is taken anew over all rows each time a box is added.
    for (int row = 0; row < ui_->listWidget->count(); ++row)
        height += ui_->listWidget->sizeHintForRow(row);
    // The list's own size hint is no taller than a row: it and the dialog grow with the boxes, so that every
    // box shows without scrolling.
    ui_->listWidget->setMaximumHeight(height);
    ui_->listWidget->setMinimumHeight(height);
    // The width stays and the height can only grow: a dialog 400 high with a hint of 300 stays at
    // 400, while a hint of 450 raises it to 450.
    resize(width(), std::max(this->height(), sizeHint().height()));
}
