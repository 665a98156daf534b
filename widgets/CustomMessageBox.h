#pragma once

#include <QMessageBox>

// The program's message box: always a tool window, whatever window type the caller passes (its hints, such as the
// fixed size, are kept), and always in the look of the Quenfel folder's sheet, whichever edition runs. Everything
// else is QMessageBox's; run it through RunModal.
class CustomMessageBox : public QMessageBox {
    Q_OBJECT

public:
    CustomMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::NoButton, QWidget* parent = nullptr,
        Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    ~CustomMessageBox() override;
};
