#include "tests/support/UnansweredDialogs.h"

#include "tests/support/DialogDescription.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>

void InstallUnansweredDialogHandlers()
{
    // Kept for the life of the process: tests' own handlers stack on top of these.
    static const ScopedModalHandler dialogs([](QDialog& dialog) {
        ADD_FAILURE() << "A dialog was opened that no test answered: " << DescribeWidget(dialog).toStdString();
        return int(QDialog::Rejected);
    });
    static const ScopedMenuHandler menus([](QMenu& menu, const QPoint&) -> QAction* {
        ADD_FAILURE() << "A menu was opened that no test answered: " << DescribeWidget(menu).toStdString();
        return nullptr;
    });
}
