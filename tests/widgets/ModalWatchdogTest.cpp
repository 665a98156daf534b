/*
 * Checks the guard against modal widgets that open without going through RunModal or RunMenu, and
 * so reach no handler. Such a widget blocks in an event loop of its own until the watchdog closes
 * it and reports one failure describing it. A popup that the code closes within
 * UnansweredWidgetLimitMs is left alone and reported nowhere.
 */
#include "tests/support/ModalWatchdog.h"
#include "tests/support/ExpectedFailures.h"
#include "tests/support/TempFolder.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <string>

namespace {

bool Holds(const std::string& message, const char* part)
{
    return message.find(part) != std::string::npos;
}

TEST(ModalWatchdogTest, ClosesTheOverwriteQuestionOfASaveDialogAndFailsTheTest)
{
    const TempFolder folder;
    const QString existing = folder.File("Case.fdb");
    // Creates an empty file, closed again as the temporary QFile dies. Without an existing file
    // the dialog would have nothing to ask about.
    QFile(existing).open(QIODevice::WriteOnly);
    QFileDialog dialog(nullptr, QStringLiteral("Save case"), folder.Path());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog asks through a QMessageBox, which the failure text is checked for below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    int result = -1;
    const auto failures = FailuresOf([&] {
        // The test answers the file dialog, but Qt's own overwrite question runs a loop of its own.
        ScopedModalHandler answer([&existing](QDialog& shown) {
            QTimer::singleShot(0, &shown, [&shown, &existing] {
                static_cast<QFileDialog&>(shown).selectFile(existing);
                // Returns only after the overwrite question is closed. A refused overwrite leaves
                // the dialog open, so it is rejected here to let exec() return.
                shown.accept();
                if (shown.isVisible())
                    shown.reject();
            });
            return shown.exec();
        });
        result = RunModal(dialog);
    });
    EXPECT_EQ(result, QDialog::Rejected) << "the refused overwrite left the dialog unaccepted";
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Holds(failures[0], "modal dialog")) << failures[0];
    EXPECT_TRUE(Holds(failures[0], "QMessageBox")) << failures[0];
    EXPECT_TRUE(Holds(failures[0], "Save case")) << failures[0];
    EXPECT_TRUE(Holds(failures[0], "Case.fdb")) << failures[0];
}

TEST(ModalWatchdogTest, HidesTheMenuOfAPushButtonAndFailsTheTest)
{
    QPushButton button(QStringLiteral("Bookmarks"));
    QMenu menu;
    menu.setObjectName(QStringLiteral("bookmarkMenu"));
    menu.addAction(QStringLiteral("View"));
    button.setMenu(&menu);
    // Does not return until the menu is closed, so getting past this line already shows that
    // something hid it.
    const auto failures = FailuresOf([&] { button.showMenu(); });
    EXPECT_FALSE(menu.isVisible());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Holds(failures[0], "popup")) << failures[0];
    EXPECT_TRUE(Holds(failures[0], "QMenu 'bookmarkMenu'")) << failures[0];
}

TEST(ModalWatchdogTest, LeavesAPopupClosedInTimeAlone)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Suggestion"));
    const auto failures = FailuresOf([&] {
        menu.popup(QPoint(10, 10));
        // Open for several of the watchdog's looks, well within its limit.
        QEventLoop loop;
        QTimer::singleShot(UnansweredWidgetLimitMs / 4, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(menu.isVisible());
        menu.hide();
    });
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(failures.empty()) << failures.front();
}

} // namespace
