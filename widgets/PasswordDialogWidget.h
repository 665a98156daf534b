#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class DialogPassword;
}

// The password a plug-in asks for during its run: any non-empty text, or a number that fits a given byte width.
// Ok is enabled only while the text is acceptable. Always a tool window.
class PasswordDialogWidget : public QDialog {
    Q_OBJECT

public:
    // A path that names no file leaves the form's look.
    explicit PasswordDialogWidget(QString styleSheetPath, QWidget* parent = nullptr);
    ~PasswordDialogWidget() override;

    // A length of 0 takes any non-empty text; n above 0 a decimal or "0x" number of at most n bytes. An info that
    // is one of the shared messages' keys shows its translation, any other text is shown as it is.
    void SetDescription(QString info, uint passwordLength);
    QString GetPassword() const;

private slots:
    void textChangedEnterPassword(const QString& text);

private:
    std::unique_ptr<Ui::DialogPassword> ui_;
    uint passwordLength_ = 0;
};
