#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <memory>

namespace Ui {
class validationDialog;
}

// The modal window shown while the open case is checked: a message with an optional icon, a progress bar and
// one button, Cancel during the check and OK with the verdict. Only its own button (or Escape) closes it.
class ValidateDialog : public QDialog {
    Q_OBJECT

public:
    ValidateDialog(QString styleSheetPath, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~ValidateDialog() override;

    void SetText(const QString& text);
    // A pixmap of width 0 hides the icon and centres the message; any other stands left of the message.
    void SetIcon(QPixmap pixmap);
    // A negative value hides the bar.
    void SetProgress(int value);
    void SetProgressVisible(bool visible);
    void SetProgressMaximum(int maximum);
    int GetProgressMaximum() const;
    void SetButtonText(QString text);
    void SetCancelEnabled(bool enabled);
    // The one way the window closes.
    void CloseDialog();

signals:
    void signalOnCancelValidate();

public slots:
    void slotSetProgressState(int progress);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void slotOnValidateCancel();

private:
    std::unique_ptr<Ui::validationDialog> ui_;
    bool closeAllowed_ = false;
};
