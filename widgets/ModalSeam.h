#pragma once

#include <QPoint>

#include <functional>

class QAction;
class QDialog;
class QMenu;
class QWidget;

// Every modal run of the program goes through RunModal or RunMenu, never through exec() directly nor through
// Qt's static message-box and file-dialog functions, so that a test can answer each one. Once the program has been
// asked to quit, neither runs: they answer as a run that the quit ended (Rejected, no button, no action).
//
// Without a handler (the program) they run the real exec(). A test answers with a scoped handler, which sees the
// dialog (class, object name, title, text, named children), may fill it in and returns the result:
//
//     ScopedModalHandler answer([](QDialog& dialog) {
//         dialog.findChild<QLineEdit*>("lineEditPassword")->setText("secret");
//         return int(QDialog::Accepted);
//     });
//     ScopedMenuHandler pick([](QMenu& menu, const QPoint&) { return menu.actions().value(1); });
//
// A handler may also schedule its input (a single-shot timer) and return dialog.exec() itself. Handlers nest:
// the previous one is back when a scope ends. The widget test main installs a default handler that fails the
// running test, naming the dialog, and answers Rejected (a menu: no action).

using ModalHandler = std::function<int(QDialog&)>;
using MenuHandler = std::function<QAction*(QMenu&, const QPoint&)>;

// The dialog's exec() result (QDialog::DialogCode, or a QMessageBox's standard button) or the handler's answer.
int RunModal(QDialog& dialog);
// The chosen action or nullptr, as QMenu::exec(position) answers, or the handler's answer.
QAction* RunMenu(QMenu& menu, const QPoint& position);

// True while the widget is a dialog or menu handed to a handler (which may be running its real exec()).
bool IsWithHandler(const QWidget* widget);

class ScopedModalHandler {
public:
    explicit ScopedModalHandler(ModalHandler handler);
    ~ScopedModalHandler();
    ScopedModalHandler(const ScopedModalHandler&) = delete;
    ScopedModalHandler& operator=(const ScopedModalHandler&) = delete;

private:
    ModalHandler previous_;
};

class ScopedMenuHandler {
public:
    explicit ScopedMenuHandler(MenuHandler handler);
    ~ScopedMenuHandler();
    ScopedMenuHandler(const ScopedMenuHandler&) = delete;
    ScopedMenuHandler& operator=(const ScopedMenuHandler&) = delete;

private:
    MenuHandler previous_;
};
