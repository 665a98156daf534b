#pragma once

#include <QDialog>
#include <QHash>
#include <QMessageBox>

#include <memory>
#include <vector>

class QListWidgetItem;

namespace Ui {
class MessageBoxWithCheckClass;
}

// A question with check boxes between its text and its standard buttons. exec() returns the clicked button's
// standard-button flag (0 for Escape or the title bar). A required box keeps Ok disabled until it is checked;
// an optional one is only read afterwards. Every box starts unchecked. Run it through RunModal.
class MessageBoxWithCheck : public QDialog {
    Q_OBJECT

public:
    // A style-sheet path that names no file leaves the form's look.
    MessageBoxWithCheck(QString styleSheetPath, QMessageBox::Icon icon, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QWidget* parent = nullptr);
    ~MessageBoxWithCheck() override;

    // Throws std::runtime_error when a box with exactly this text exists.
    void PushBackCheckBox(const QString& text, bool optional);
    // Throws std::runtime_error when no box has exactly this text.
    Qt::CheckState GetCheckBoxStatusByText(const QString& text) const;
    // Renames the button of the lowest flag in `button`; throws std::runtime_error "Button not found" without it.
    void SetButtonText(QMessageBox::StandardButton button, const QString& text);
    // Shows the text under the main text.
    void SetDetailedText(const QString& text);

private slots:
    void slothandleButtonClicked();
    void slotHandleCheckBoxChanged(QListWidgetItem* item);

private:
    QListWidgetItem* FindCheckBox(const QString& text) const;
    QAbstractButton* ButtonOfFlag(int flag) const;
    void ApplyOkRule();
    void FitListToRows();

    std::unique_ptr<Ui::MessageBoxWithCheckClass> ui_;
    QHash<QAbstractButton*, int> buttonFlags_;
    // Never shown: it makes the icon pixmap and the standard buttons with Qt's own texts.
    std::shared_ptr<QMessageBox> messageBox_;
    // Released first: deleting an item takes it out of the list, which then deletes only the optional ones.
    std::vector<std::shared_ptr<QListWidgetItem>> requiredBoxes_;
};
