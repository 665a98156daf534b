/*
 * Checks the password dialog: its texts and style sheet, when its Ok button is enabled, how it
 * shows the description it is given, and which result each way of closing it yields.
 * SetDescription passes both the text to show and a length that decides which passwords Ok admits.
 * The fixture builds a fresh dialog for each test and reaches the form's fields by object name.
 * Dialogs are run through RunModal with a scoped handler, so no user is needed.
 */
#include "widgets/PasswordDialogWidget.h"

#include "tests/support/WidgetTestSupport.h"
#include "tests/widgets/ModalAnswers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>

namespace {

const QString VkrSheet = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/VKR/PasswordDialogWidget.qss");
const QString QfpSheet = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/Quenfel/PasswordDialogWidget.qss");

// Holds one key of the shared messages, as the editions' files will.
class SharedMessagesTranslator : public QTranslator {
public:
    // A null string means "not mine": Qt then asks the next translator and in the end falls back
    // to the source text. The comparison is exact, including upper and lower case.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "ModelViewController::MVC_Constants") == 0
            && qstrcmp(sourceText, "WizardImport.PasswordPrompt.Text") == 0)
            return QStringLiteral("The backup is encrypted. Please enter the password");
        return QString();
    }
};

class PasswordDialogWidgetTest : public ::testing::Test {
protected:
    // Has to stay the first member: the references below are looked up in it, and members are
    // initialised in the order of their declaration.
    PasswordDialogWidget dialog_ { VkrSheet };
    QLineEdit& line_ = *dialog_.findChild<QLineEdit*>("lineEditEnterPassword");
    QPushButton& ok_ = *dialog_.findChild<QPushButton*>("pushButtonOk");
    QLabel& description_ = *dialog_.findChild<QLabel*>("labelDescription");
};

TEST_F(PasswordDialogWidgetTest, IsAMaskedToolWindowWithTranslatedTextsAndTheEditionSheet)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    // The fixture's dialog_ was built before the translator was installed, so this test builds a
    // dialog of its own afterwards.
    PasswordDialogWidget dialog(VkrSheet);
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter Password"));
    EXPECT_TRUE(dialog.findChild<QLabel*>("labelDescription")->text().startsWith("WARNING: ALL device data"));
    EXPECT_EQ(dialog.findChild<QLabel*>("labelEnterPassword")->text(), QStringLiteral("Enter password:"));
    EXPECT_EQ(dialog.findChild<QLineEdit*>("lineEditEnterPassword")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog.findChild<QPushButton*>("pushButtonOk")->isEnabled());
    EXPECT_TRUE(dialog.styleSheet().contains("TransparentButton.png"));
}

TEST_F(PasswordDialogWidgetTest, OkFollowsTheTextForEachLength)
{
    struct Case {
        // 0 admits any text that is not empty. Otherwise the text must be a number, decimal or
        // hexadecimal with 0x, that fits into this many bytes: with 1, 255 and 0xff pass while 256
        // and 0x100 do not; with 4, the limit is 4294967295.
        uint length;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        { 0, "", false },
        { 0, "x", true },
        { 0, "", false },
        { 0, " secret ", true },
        { 1, "255", true },
        { 1, "0xff", true },
        { 1, "0XFF", true },
        { 1, "256", false },
        { 1, "0x100", false },
        { 1, "abc", false },
        { 1, "0x", false },
        { 1, "", false },
        { 4, "4294967295", true },
        { 4, "4294967296", false },
    };
    for (const Case& c : cases) {
        // The length goes first, so that the text is entered under the rule of its own case. One
        // dialog serves all cases, so Ok must also switch off again, as from "x" back to the empty
        // text.
        dialog_.SetDescription("Password", c.length);
        line_.setText(QString::fromLatin1(c.text));
        EXPECT_EQ(ok_.isEnabled(), c.ok) << c.length << " '" << c.text << "'";
        // The text comes back as entered, with the blanks around " secret " kept, and also when Ok
        // refuses it.
        EXPECT_EQ(dialog_.GetPassword(), QString::fromLatin1(c.text));
    }
}

TEST_F(PasswordDialogWidgetTest, OnlySharedMessageKeysAreTranslated)
{
    SharedMessagesTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const struct {
        const char* info;
        const char* shown;
    } cases[] = {
        { "WizardImport.PasswordPrompt.Text", "The backup is encrypted. Please enter the password" },
        { "Enter the password of the backup.", "Enter the password of the backup." },
        { "wizardimport.PasswordPrompt.Text", "wizardimport.PasswordPrompt.Text" },
        { "Plugin.Advice.Unknown", "Plugin.Advice.Unknown" }, // a key without translation shows as itself
    };
    for (const auto& c : cases) {
        // The key whose first word is in lower case finds no translation and shows unchanged, just
        // like the plain sentence.
        dialog_.SetDescription(QString::fromLatin1(c.info), 0);
        EXPECT_EQ(description_.text(), QString::fromLatin1(c.shown)) << c.info;
    }
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(PasswordDialogWidgetTest, OkAcceptsAndCancelEscapeOrCloseReject)
{
    // Ok is disabled while the field is empty, and click() does nothing on a disabled button.
    line_.setText("secret");
    const struct {
        const char* name;
        std::function<void(QDialog&)> answer;
        int result;
    } cases[] = {
        { "Ok", [](QDialog& d) { d.findChild<QPushButton*>("pushButtonOk")->click(); }, QDialog::Accepted },
        { "Cancel", [](QDialog& d) { d.findChild<QPushButton*>("pushButtonCancel")->click(); }, QDialog::Rejected },
        { "Escape", PressEscape, QDialog::Rejected },
        { "close button", CloseFromTitleBar, QDialog::Rejected },
    };
    for (const auto& c : cases) {
        // Each pass installs its own handler and drops it at the end of the loop body, while the
        // dialog itself is reused for all four runs.
        ScopedModalHandler handler(AnswerInsideExec(c.answer));
        EXPECT_EQ(RunModal(dialog_), c.result) << c.name;
    }
    // The entered text outlasts the refused runs too; it is up to the caller to look at the result
    // before using it.
    EXPECT_EQ(dialog_.GetPassword(), QStringLiteral("secret"));
}

TEST(PasswordDialogWidgetEditionTest, QfpEditionHasNoSheetAndTheDialogStillWorks)
{
    PasswordDialogWidget dialog(QfpSheet);
    // This sheet path yields no style, which must not keep the dialog from being built or its Ok
    // button from working.
    EXPECT_TRUE(dialog.styleSheet().isEmpty());
    dialog.SetDescription("Password", 0);
    dialog.findChild<QLineEdit*>("lineEditEnterPassword")->setText("p");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("pushButtonOk")->isEnabled());
}

} // namespace
