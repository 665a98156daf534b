/*
 * Checks the dialog that asks for a PIN on one page of a stacked widget and for a PUK with a new
 * PIN on the other. ShowPinPage and ShowPukPage choose the page and write the number of tries
 * left; each page has its own Ok button, which follows the fields of that page. The tests type
 * with key events, so that what the fields refuse is covered as well. The last tests run the
 * dialog through RunModal and repeat the basic check with a sheet path that yields no style.
 */
#include "widgets/PinPukDialogWidget.h"

#include "tests/support/WidgetTestSupport.h"
#include "tests/widgets/ModalAnswers.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

const QString VkrSheet = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/VKR/PinPukDialogWidget.qss");
const QString QfpSheet = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/Quenfel/PinPukDialogWidget.qss");

// Finds a child by type and object name. A missing one ends the test with an exception that
// carries the name, so callers can use the reference without a null check.
template <class T> T& Child(QWidget& dialog, const char* name)
{
    auto* child = dialog.findChild<T*>(name);
    if (child == nullptr)
        throw std::runtime_error(std::string("no child ") + name);
    return *child;
}

class PinPukDialogWidgetTest : public ::testing::Test {
protected:
    // Declared before the references, which are looked up in it during construction.
    PinPukDialogWidget dialog_ { VkrSheet, nullptr, Qt::Dialog };
    QLineEdit& pin_ = Child<QLineEdit>(dialog_, "lineEditEnterPin");
    QLineEdit& newPin_ = Child<QLineEdit>(dialog_, "lineEditEnterNewPin");
    QLineEdit& puk_ = Child<QLineEdit>(dialog_, "lineEditEnterPuk");
    QPushButton& pinOk_ = Child<QPushButton>(dialog_, "pushButtonPinOk");
    QPushButton& pukOk_ = Child<QPushButton>(dialog_, "pushButtonPukOk");
};

TEST_F(PinPukDialogWidgetTest, IsAToolWindowWithTranslatedTextsAndTheEditionSheet)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    // The caller's flags do not survive: a frameless Qt::Dialog is asked for, yet the window comes
    // out as a Qt::Tool without the frameless hint.
    PinPukDialogWidget dialog(VkrSheet, nullptr, Qt::Dialog | Qt::FramelessWindowHint);
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter Code"));
    EXPECT_EQ(Child<QLabel>(dialog, "labelEnterPin").text(), QStringLiteral("Enter PIN code:"));
    EXPECT_EQ(Child<QLabel>(dialog, "labelEnterPin_2").text(), QStringLiteral("Enter new PIN code:"));
    EXPECT_EQ(Child<QPushButton>(dialog, "pushButtonCancelPuk").text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(dialog.styleSheet().contains("TransparentButton.png"));
    EXPECT_EQ(dialog.size(), QSize(290, 100));
}

TEST_F(PinPukDialogWidgetTest, PageConstantsNameTheFormsPages)
{
    auto& pages = Child<QStackedWidget>(dialog_, "stackedWidget");
    // Ties the two index constants to the order of the pages in the form. Reordering the pages
    // without the constants would make the dialog open on the wrong one.
    EXPECT_EQ(pages.widget(PinPukDialogWidget::PinPageIndex)->objectName(), QStringLiteral("pagePin"));
    EXPECT_EQ(pages.widget(PinPukDialogWidget::PukPageIndex)->objectName(), QStringLiteral("pagePuk"));
    dialog_.ShowPukPage(3);
    EXPECT_EQ(pages.currentWidget()->objectName(), QStringLiteral("pagePuk"));
    dialog_.ShowPinPage(3);
    EXPECT_EQ(pages.currentWidget()->objectName(), QStringLiteral("pagePin"));
}

TEST_F(PinPukDialogWidgetTest, PinOkFollowsTheTypedCode)
{
    struct Case {
        const char* typed;
        const char* taken;
        bool ok;
    };
    const Case cases[] = {
        { "", "", false }, { "1", "1", true }, { "12a", "12", true }, // a letter is not taken
        { "a", "", false }, { "123456789", "12345678", true }, // nor a ninth digit
    };
    for (const Case& c : cases) {
        // Typing appends to what is there, so the field is emptied between cases.
        pin_.clear();
        // Key events pass through the field's input rules one character at a time, as a user's
        // typing does: "12a" leaves "12", and "123456789" leaves the first eight digits.
        QTest::keyClicks(&pin_, QString::fromLatin1(c.typed));
        EXPECT_EQ(pin_.text(), QString::fromLatin1(c.taken)) << c.typed;
        EXPECT_EQ(pinOk_.isEnabled(), c.ok) << c.typed;
        EXPECT_EQ(dialog_.GetPin(), pin_.text());
    }
}

TEST_F(PinPukDialogWidgetTest, ZeroTriesDisablesOkUntilAValidPinIsTyped)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    PinPukDialogWidget dialog(VkrSheet);
    auto& pin = Child<QLineEdit>(dialog, "lineEditEnterPin");
    auto& ok = Child<QPushButton>(dialog, "pushButtonPinOk");
    QTest::keyClicks(&pin, "1234");
    // Ok must be on at this point, or finding it off after ShowPinPage(0) would prove nothing.
    ASSERT_TRUE(ok.isEnabled());
    dialog.ShowPinPage(0);
    EXPECT_EQ(Child<QLabel>(dialog, "labelPinTries_2").text(), QStringLiteral("(0 tries left)"));
    EXPECT_FALSE(ok.isEnabled());
    // Having no tries left does not lock the button for good: it goes off when the page is shown,
    // and the next digit typed turns it on again.
    QTest::keyClicks(&pin, "5");
    EXPECT_TRUE(ok.isEnabled());

    dialog.ShowPukPage(10);
    EXPECT_EQ(Child<QLabel>(dialog, "labelPukTries").text(), QStringLiteral("(10 tries left)"));
}

TEST_F(PinPukDialogWidgetTest, PukOkNeedsBothFields)
{
    dialog_.ShowPukPage(10);
    QTest::keyClicks(&puk_, "12345678");
    EXPECT_FALSE(pukOk_.isEnabled());
    // The letter is dropped, which leaves "1234". With both fields filled, Ok comes on; below,
    // each field is emptied in turn to show that neither is enough alone.
    QTest::keyClicks(&newPin_, "x1234");
    EXPECT_EQ(newPin_.text(), QStringLiteral("1234"));
    EXPECT_TRUE(pukOk_.isEnabled());
    puk_.clear();
    EXPECT_FALSE(pukOk_.isEnabled());
    // One digit is enough for Ok: the dialog demands no minimum length of the PUK.
    QTest::keyClicks(&puk_, "9");
    EXPECT_TRUE(pukOk_.isEnabled());
    newPin_.clear();
    EXPECT_FALSE(pukOk_.isEnabled());
    EXPECT_FALSE(pinOk_.isEnabled()); // the other page's button is untouched

    QTest::keyClicks(&newPin_, "4321");
    // Both strings start with old text to show that the call replaces it. The first pointer
    // receives the new PIN, the second the PUK.
    QString pin = "old pin";
    QString puk = "old puk";
    dialog_.GetNewPinAndPuk(&pin, &puk);
    EXPECT_EQ(pin, QStringLiteral("4321"));
    EXPECT_EQ(puk, QStringLiteral("9"));
}

TEST_F(PinPukDialogWidgetTest, OkAcceptsAndCancelEscapeOrCloseReject)
{
    dialog_.ShowPinPage(3);
    // Without a typed PIN the Ok button would be disabled and the first case's click would do
    // nothing, leaving the dialog unanswered.
    QTest::keyClicks(&pin_, "1234");
    struct Case {
        const char* name;
        std::function<void(QDialog&)> answer;
        int result;
    };
    const Case cases[] = {
        { "Ok", [](QDialog& d) { Child<QPushButton>(d, "pushButtonPinOk").click(); }, QDialog::Accepted },
        { "Cancel", [](QDialog& d) { Child<QPushButton>(d, "pushButtonCancelPin").click(); }, QDialog::Rejected },
        { "Escape", PressEscape, QDialog::Rejected },
        { "close button", CloseFromTitleBar, QDialog::Rejected },
    };
    for (const Case& c : cases) {
        // The handler lives for one pass, and the same dialog is run again for the next way of
        // closing it.
        ScopedModalHandler handler(AnswerInsideExec(c.answer));
        EXPECT_EQ(RunModal(dialog_), c.result) << c.name;
    }
}

TEST(PinPukDialogWidgetEditionTest, QfpEditionHasNoSheetAndTheDialogStillWorks)
{
    PinPukDialogWidget dialog(QfpSheet);
    EXPECT_TRUE(dialog.styleSheet().isEmpty());
    dialog.ShowPinPage(2);
    // A code of zeros enables Ok, so it is not judged by its numeric value.
    QTest::keyClicks(&Child<QLineEdit>(dialog, "lineEditEnterPin"), "0000");
    EXPECT_TRUE(Child<QPushButton>(dialog, "pushButtonPinOk").isEnabled());
}

} // namespace
