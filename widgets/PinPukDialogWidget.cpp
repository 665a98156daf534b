/*
 * Runs the PIN and PUK questions on two pages of one stacked widget. The caller picks the page
 * with ShowPinPage or ShowPukPage, runs the dialog and then reads the fields with the getter that
 * belongs to that page. Each edit passes through a slot that checks the codes with the validators
 * and sets the page's Ok button.
 */
#include "widgets/PinPukDialogWidget.h"

#include "ui_DialogPinPuk.h"
#include "widgets/StyleSheetFile.h"
#include "widgets/StyleSheetReplacement.h"

#include <QRegExpValidator>

namespace {

// The validator matches the whole text, so the pattern needs no anchors. An empty field is only
// Intermediate, which keeps Ok disabled, and a ninth digit is Invalid, so the line edit refuses
// it.
const QRegExp CodePattern(QStringLiteral("\\d{1,8}"));

} // namespace

PinPukDialogWidget::PinPukDialogWidget(QString styleSheetPath, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui_(std::make_unique<Ui::DialogPinPuk>())
{
    ui_->setupUi(this);
    setWindowTitle(tr("PinPukDialogWidget.Title"));
    ui_->labelEnterPin->setText(tr("PinPukDialogWidget.labelEnterPin"));
    ui_->labelPinTries_2->setText(tr("PinPukDialogWidget.labelPinTries_2"));
    ui_->pushButtonPinOk->setText(tr("PinPukDialogWidget.pushButtonPinOk"));
    ui_->pushButtonCancelPin->setText(tr("PinPukDialogWidget.pushButtonCancelPin"));
    ui_->labelEnterPin_2->setText(tr("PinPukDialogWidget.labelEnterPin_2"));
    ui_->labelEnterPuk->setText(tr("PinPukDialogWidget.labelEnterPuk"));
    ui_->labelPukTries->setText(tr("PinPukDialogWidget.labelPukTries"));
    ui_->pushButtonPukOk->setText(tr("PinPukDialogWidget.pushButtonPukOk"));
    ui_->pushButtonCancelPuk->setText(tr("PinPukDialogWidget.pushButtonCancelPuk"));

    // Both Ok buttons end in the same accept(), so the result doesn't tell which page was
    // answered; the caller has to remember which one it showed.
    connect(ui_->pushButtonPukOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->pushButtonPinOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->pushButtonCancelPin, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->pushButtonCancelPuk, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->lineEditEnterPin, &QLineEdit::textChanged, this, &PinPukDialogWidget::textChangedEnterPin);
    connect(ui_->lineEditEnterPuk, &QLineEdit::textChanged, this, &PinPukDialogWidget::textChangedEnterPuk);
    connect(ui_->lineEditEnterNewPin, &QLineEdit::textChanged, this, &PinPukDialogWidget::textChangedEnterNewPin);

    // setValidator takes no ownership, hence the parent. The new PIN's field borrows this
    // validator too, so the PIN field has to live as long as that one is in use.
    pinValidator_ = new QRegExpValidator(CodePattern, ui_->lineEditEnterPin);
    ui_->lineEditEnterPin->setValidator(pinValidator_);
    ui_->lineEditEnterNewPin->setValidator(pinValidator_);
    pukValidator_ = new QRegExpValidator(CodePattern, ui_->lineEditEnterPuk);
    ui_->lineEditEnterPuk->setValidator(pukValidator_);

    ui_->pushButtonPinOk->setEnabled(false);
    ui_->pushButtonPukOk->setEnabled(false);
    // Whatever the caller passed: the question is always a tool window.
    setWindowFlags(Qt::Tool);
    if (const auto sheet = LoadStyleSheetFile(styleSheetPath))
        ReplaceStyleSheet(*this, *sheet);
}

PinPukDialogWidget::~PinPukDialogWidget() = default;

// Replaces the constructor's text in the tries label. What was typed stays, and with tries left
// the Ok button keeps the state the last edit gave it.
void PinPukDialogWidget::ShowPinPage(int triesLeft)
{
    ui_->stackedWidget->setCurrentIndex(PinPageIndex);
    ui_->labelPinTries_2->setText(TriesText(triesLeft));
    if (triesLeft == 0)
        ui_->pushButtonPinOk->setEnabled(false);
}

void PinPukDialogWidget::ShowPukPage(int triesLeft)
{
    ui_->stackedWidget->setCurrentIndex(PukPageIndex);
    ui_->labelPukTries->setText(TriesText(triesLeft));
    if (triesLeft == 0)
        ui_->pushButtonPukOk->setEnabled(false);
}

QString PinPukDialogWidget::GetPin() const
{
    return ui_->lineEditEnterPin->text();
}

// Writes through both pointers unconditionally, so neither may be null.
void PinPukDialogWidget::GetNewPinAndPuk(QString* pin, QString* puk) const
{
    *pin = ui_->lineEditEnterNewPin->text();
    *puk = ui_->lineEditEnterPuk->text();
}

void PinPukDialogWidget::textChangedEnterPin(const QString& text)
{
    ui_->pushButtonPinOk->setEnabled(IsAcceptable(*pinValidator_, text));
}

// One Ok button depends on two fields, so the slot of either field checks its own new text and
// reads the other from the form. With the new PIN "1234" and an empty PUK it stays disabled;
// typing "1" as the PUK enables it.
void PinPukDialogWidget::textChangedEnterPuk(const QString& text)
{
    ui_->pushButtonPukOk->setEnabled(
        IsAcceptable(*pinValidator_, ui_->lineEditEnterNewPin->text()) && IsAcceptable(*pukValidator_, text));
}

void PinPukDialogWidget::textChangedEnterNewPin(const QString& text)
{
    ui_->pushButtonPukOk->setEnabled(
        IsAcceptable(*pinValidator_, text) && IsAcceptable(*pukValidator_, ui_->lineEditEnterPuk->text()));
}

QString PinPukDialogWidget::TriesText(int triesLeft)
{
    // The translation needs a %1 for the count; without it the number is not shown.
    return tr("PinPukDialogWidget.PinTries").arg(triesLeft);
}

// Takes a copy because validate() wants a text it may change.
bool PinPukDialogWidget::IsAcceptable(const QRegExpValidator& validator, QString text)
{
    int position = 0;
    return validator.validate(text, position) == QValidator::Acceptable;
}
