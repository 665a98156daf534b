/*
 * Checks that RunModal and RunMenu give the dialog or menu to the handler installed by the
 * innermost scope and return what that handler returns. A handler may answer straight away or run
 * the real event loop itself. When a scope ends, the handler of the scope around it answers again.
 * With no handler installed, the call reports one test failure that describes the widget and
 * returns a refusal; FailuresOf collects that failure so the test can inspect it.
 */
#include "widgets/ModalSeam.h"

#include "tests/support/ExpectedFailures.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <string>

namespace {

TEST(ModalSeamTest, HandlerSeesTheDialogAndItsAnswerComesBack)
{
    QDialog dialog;
    dialog.setObjectName("PasswordDialog");
    auto* field = new QLineEdit(&dialog);
    field->setObjectName("lineEditPassword");
    ScopedModalHandler answer([](QDialog& shown) {
        EXPECT_EQ(shown.objectName(), QStringLiteral("PasswordDialog"));
        // The mark holds only while the handler has the dialog: the same question asked after
        // RunModal has returned gives false.
        EXPECT_TRUE(IsWithHandler(&shown));
        shown.findChild<QLineEdit*>("lineEditPassword")->setText("secret");
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(RunModal(dialog), QDialog::Accepted);
    EXPECT_EQ(field->text(), QStringLiteral("secret"));
    EXPECT_FALSE(IsWithHandler(&dialog));
}

TEST(ModalSeamTest, HandlerMayRunTheRealLoopAfterSchedulingItsInput)
{
    QMessageBox box(QMessageBox::Question, "Title", "Save?", QMessageBox::Yes | QMessageBox::No);
    ScopedModalHandler answer([](QDialog& shown) {
        auto& question = static_cast<QMessageBox&>(shown);
        // The click has to be queued before exec(), which does not return until the box is closed.
        // The zero timer fires inside the loop that exec() starts.
        QTimer::singleShot(0, &question, [&question] { question.button(QMessageBox::No)->click(); });
        return question.exec();
    });
    EXPECT_EQ(RunModal(box), QMessageBox::No);
}

TEST(ModalSeamTest, PreviousHandlersAreBackWhenScopesEnd)
{
    QDialog dialog;
    QMenu menu;
    QAction* first = menu.addAction("First");
    QAction* second = menu.addAction("Second");
    // 7 and 3 are neither Rejected (0) nor Accepted (1), so the result shows which handler
    // answered.
    ScopedModalHandler outerDialog([](QDialog&) { return 7; });
    ScopedMenuHandler outerMenu([first](QMenu&, const QPoint&) { return first; });
    {
        ScopedModalHandler innerDialog([](QDialog&) { return 3; });
        QPoint asked;
        ScopedMenuHandler innerMenu([second, &asked](QMenu& shown, const QPoint& position) {
            EXPECT_TRUE(IsWithHandler(&shown));
            asked = position;
            return second;
        });
        EXPECT_EQ(RunModal(dialog), 3);
        EXPECT_EQ(RunMenu(menu, QPoint(12, 34)), second);
        EXPECT_EQ(asked, QPoint(12, 34));
    }
    EXPECT_EQ(RunModal(dialog), 7);
    EXPECT_EQ(RunMenu(menu, QPoint()), first);
}

TEST(ModalSeamTest, UnansweredDialogFailsTheTestNamingItAndIsRejected)
{
    QMessageBox box(QMessageBox::Warning, "Delete bookmarks", "Delete all bookmarks?", QMessageBox::Ok);
    box.setObjectName("questionBox");
    // -1 is no dialog code, so Rejected can only come from RunModal itself.
    int result = -1;
    const auto failures = FailuresOf([&] { result = RunModal(box); });
    EXPECT_EQ(result, QDialog::Rejected);
    ASSERT_EQ(failures.size(), 1u);
    const std::string& message = failures.front();
    for (const char* part : { "QMessageBox", "questionBox", "Delete bookmarks", "Delete all bookmarks?" })
        EXPECT_NE(message.find(part), std::string::npos) << message;
}

TEST(ModalSeamTest, UnansweredMenuFailsTheTestNamingItAndChoosesNothing)
{
    QMenu menu("Bookmarks");
    menu.setObjectName("bookmarkMenu");
    menu.addAction("View");
    // Starts as a real action, so that the null checked below must have been returned by RunMenu.
    QAction* chosen = menu.menuAction();
    const auto failures = FailuresOf([&] { chosen = RunMenu(menu, QPoint(5, 5)); });
    EXPECT_EQ(chosen, nullptr);
    ASSERT_EQ(failures.size(), 1u);
    const std::string& message = failures.front();
    EXPECT_NE(message.find("QMenu 'bookmarkMenu'"), std::string::npos) << message;
}

} // namespace
