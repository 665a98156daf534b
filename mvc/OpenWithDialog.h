#pragma once

#include "mvc/DesktopEntries.h"

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class OpenWithDialog;
}

namespace ModelViewController {

// Lets the examiner pick the program that opens a file: the desktop's applications for the file's type, in the
// order given, and last the system's default application.
class OpenWithDialog : public QDialog {
    Q_OBJECT

public:
    OpenWithDialog(const QString& fileName, const QList<DesktopApplication>& applications, QWidget* parent = nullptr);
    ~OpenWithDialog() override;

    // The position of the chosen application in the list given; the list's size for the default application;
    // -1 when nothing is chosen.
    int ChosenIndex() const;

private:
    std::unique_ptr<Ui::OpenWithDialog> ui_;
};

} // namespace ModelViewController
