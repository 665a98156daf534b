/*
 * Asks the user for one password and keeps the Ok button in step with what is typed.
 * SetDescription stores the length that textChangedEnterPassword reads on each edit; it doesn't
 * check text already in the field again, so call it before the dialog is shown. After an accepted
 * run the caller fetches the text with GetPassword.
 */
#include "widgets/PasswordDialogWidget.h"

#include "platform/utils/QtText.h"
#include "ui_DialogPassword.h"
#include "widgets/StyleSheetFile.h"
#include "widgets/StyleSheetReplacement.h"

#include <QCoreApplication>

namespace {

// The plug-ins' and the import wizard's messages are keys of the shared messages; others are the plug-in's text.
const char* const SharedMessagesContext = "ModelViewController::MVC_Constants";
const QString SharedKeyPrefixes[] = { QStringLiteral("Plugin.Advice."), QStringLiteral("WizardImport.") };

// Goes by the prefix alone and minds letter case: "WizardImport.X" counts as a key,
// "wizardimport.X" is shown as plain text.
bool IsSharedMessageKey(const QString& info)
{
    for (const QString& prefix : SharedKeyPrefixes) {
        if (info.startsWith(prefix, Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace

PasswordDialogWidget::PasswordDialogWidget(QString styleSheetPath, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , ui_(std::make_unique<Ui::DialogPassword>())
{
    ui_->setupUi(this);
    setWindowTitle(tr("PasswordDialogWidget.Title"));
    ui_->labelDescription->setText(tr("PasswordDialogWidget.labelDescription"));
    ui_->labelEnterPassword->setText(tr("PasswordDialogWidget.labelEnterPassword"));
    ui_->pushButtonOk->setText(tr("PasswordDialogWidget.pushButtonOk"));
    ui_->pushButtonCancel->setText(tr("PasswordDialogWidget.pushButtonCancel"));

    connect(ui_->pushButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->pushButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->lineEditEnterPassword, &QLineEdit::textChanged, this, &PasswordDialogWidget::textChangedEnterPassword);

    // The field starts empty without a textChanged signal, so the button's first state is set by
    // hand.
    ui_->pushButtonOk->setEnabled(false);
    if (const auto sheet = LoadStyleSheetFile(styleSheetPath))
        ReplaceStyleSheet(*this, *sheet);
}

PasswordDialogWidget::~PasswordDialogWidget() = default;

void PasswordDialogWidget::SetDescription(QString info, uint passwordLength)
{
    passwordLength_ = passwordLength;
    // translate() gives back the key itself when no translation is found, so an unknown key
    // appears as it is.
    if (IsSharedMessageKey(info))
        info = QCoreApplication::translate(SharedMessagesContext, info.toUtf8().constData());
    ui_->labelDescription->setText(info);
}

QString PasswordDialogWidget::GetPassword() const
{
    return ui_->lineEditEnterPassword->text();
}

void PasswordDialogWidget::textChangedEnterPassword(const QString& text)
{
    if (!text.isEmpty() && passwordLength_ == 0) {
        ui_->pushButtonOk->setEnabled(true);
        return;
    }
    // Only whether the text parses matters here; the number is dropped, and GetPassword returns
    // the text as typed.
    quint64 value = 0;
    ui_->pushButtonOk->setEnabled(Utils::ParseNumber(text, passwordLength_, value));
}
