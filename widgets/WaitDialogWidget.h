#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class WaitDialog;
}

// The frameless wait dialog shown while the GUI thread does a long step of its own. Only its opener can close
// it (CloseDialog); closes from anywhere else, Alt+F4 among them, are refused until then.
class WaitDialogWidget : public QDialog {
    Q_OBJECT

public:
    // The flags are used as given; the callers pass Qt::Tool | Qt::FramelessWindowHint.
    explicit WaitDialogWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~WaitDialogWidget() override;

    void SetText(const QString& text);
    // A negative value hides the bar; zero or more shows it with that value.
    void SetProgress(int value);
    void SetMaximum(int maximum);
    int GetMaximum() const;
    // Allows closing from now on and closes; close()'s result.
    bool CloseDialog();
    // Shows the dialog over work that the window's close may end: it neither blocks the window nor takes its focus, so
    // that the window's close (Alt+F4, File → Exit) reaches the window, and a close asked of this dialog is passed on
    // to the window as its own. Without a window only the first holds.
    void ShowBeside(QWidget* window);

signals:
    // A close that the dialog refused (the window manager's, Alt+F4): the opener may take it as the examiner's wish to
    // end the work it waits for.
    void signalCloseRefused();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<Ui::WaitDialog> ui_;
    bool closeAllowed_ = false;
};
