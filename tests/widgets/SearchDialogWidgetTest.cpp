/*
 * Drives the word list dialog through its own buttons, found by object name, and checks its texts,
 * its path, when a search may start and how it closes. Both the file dialog and the dialog under
 * test block in exec(), so an answer has to be in place first: a ScopedModalHandler is set up,
 * then a click or RunModal enters exec() and the handler acts inside it. The fixture supplies two
 * empty files and a dialog without a parent; tests that need a translator in place first or a
 * parent window build a second one.
 */
#include "widgets/SearchDialogWidget.h"

#include "mvc/MVC_Constants.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/widgets/ModalAnswers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

namespace {

using ModelViewController::MVC_Constants;

const QString VkrSheet = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/VKR/SearchDialogWidget.qss");

// What the test saw of the file dialog that "Browse..." ran.
struct SeenFileDialog {
    // Each default differs from what the file dialog test expects, so a handler that never ran,
    // and left them as they are, cannot pass it.
    QWidget* parent = nullptr;
    QString title;
    QStringList nameFilters;
    QFileDialog::ViewMode viewMode = QFileDialog::Detail;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    bool native = true;
};

// Answers the file dialog: chooses the file inside its real exec(), or cancels it when the path is empty.
ModalHandler ChooseFile(const QString& path, SeenFileDialog* seen = nullptr)
{
    // The path is captured by value because the handler runs after this function has returned;
    // what seen points to must outlive the handler.
    return AnswerInsideExec([path, seen](QDialog& dialog) {
        // The cast is to a reference, so a dialog of another type throws std::bad_cast instead of
        // being answered by mistake.
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        // Read while the file dialog is still running, since the object need not exist once the
        // click has returned.
        if (seen) {
            *seen = { files.parentWidget(), files.windowTitle(), files.nameFilters(), files.viewMode(), files.fileMode(),
                !files.testOption(QFileDialog::DontUseNativeDialog) };
        }
        if (path.isEmpty()) {
            dialog.reject();
            return;
        }
        files.selectFile(path);
        dialog.accept(); // QFileDialog::accept, which takes only an existing file
    });
}

class SearchDialogWidgetTest : public ::testing::Test {
protected:
    // The files must exist before a test chooses one, because accepting the file dialog takes only
    // existing files. Opening for writing creates them empty, and each temporary QFile closes at
    // the end of its statement.
    void SetUp() override
    {
        QFile(wordList_).open(QIODevice::WriteOnly);
        QFile(otherList_).open(QIODevice::WriteOnly);
    }
    // The shared constants are built in the language installed when first used.
    void TearDown() override { MVC_Constants::Destroy(); }

    // The name must be the object name of a child in the form: findChild gives null for an unknown
    // one, and the result is dereferenced.
    QPushButton& Button(const char* name) { return *dialog_.findChild<QPushButton*>(name); }
    QLineEdit& Path() { return *dialog_.findChild<QLineEdit*>("lineEditFilePath"); }

    // Declared before the two paths because members are initialised in order of declaration and
    // both paths are made from it.
    const TempFolder folder_;
    const QString wordList_ = folder_.File(QStringLiteral("words.txt"));
    const QString otherList_ = folder_.File(QStringLiteral("names.txt"));
    SearchDialogWidget dialog_ { VkrSheet };
};

TEST_F(SearchDialogWidgetTest, StartsWithTheFormsTextsADisabledStartAndAPathThatCannotBeTyped)
{
    EXPECT_EQ(dialog_.objectName(), QStringLiteral("SearchDialog"));
    EXPECT_EQ(dialog_.windowTitle(), QStringLiteral("Word List Search"));
    EXPECT_EQ(dialog_.size(), QSize(500, 78));
    EXPECT_TRUE(dialog_.isModal());
    EXPECT_FALSE(Button("pushButtonStartSearch").isEnabled());
    EXPECT_TRUE(Path().isReadOnly());
    EXPECT_EQ(dialog_.GetWordListPath(), QString());
    EXPECT_TRUE(dialog_.styleSheet().contains("rgb(48, 48, 48)"));

    // The keys go straight to the line edit, so it is its read-only state that stops them and not
    // a lack of focus.
    QTest::keyClicks(&Path(), "words.txt");
    EXPECT_EQ(dialog_.GetWordListPath(), QString());
    EXPECT_FALSE(Button("pushButtonStartSearch").isEnabled());
}

// The constructor keeps the form's texts; RetranslateTexts puts the translations in.
TEST_F(SearchDialogWidgetTest, RetranslateTextsReplacesTheFormsTextsWithTheTranslations)
{
    // Puts each key of this dialog's context in angle brackets, so "SearchDialogWidget.Title"
    // becomes "<SearchDialogWidget.Title>". The null string for other contexts makes Qt go on to
    // the next translator.
    class Marking : public QTranslator {
    public:
        QString translate(const char* context, const char* key, const char*, int) const override
        {
            return qstrcmp(context, "SearchDialogWidget") == 0 ? QStringLiteral("<%1>").arg(key) : QString();
        }
    } translator;
    // Installed before the dialog is built: the plain texts that follow then show that the
    // constructor translates nothing, even with a translator at hand.
    QCoreApplication::installTranslator(&translator);
    SearchDialogWidget dialog(VkrSheet);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Word List Search"));
    EXPECT_EQ(dialog.findChild<QLabel*>("labelSourceFile")->text(), QStringLiteral("Load word list from:"));

    dialog.RetranslateTexts();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("<SearchDialogWidget.Title>"));
    EXPECT_EQ(dialog.findChild<QLabel*>("labelSourceFile")->text(), QStringLiteral("<SearchDialogWidget.labelSourceFile>"));
    const std::pair<const char*, const char*> buttons[] = {
        { "pushButtonBrowseFolder", "<SearchDialogWidget.pushButtonBrowseFolder>" },
        { "pushButtonStartSearch", "<SearchDialogWidget.pushButtonStartSearch>" },
        { "pushButtonCancel", "<SearchDialogWidget.pushButtonCancel>" },
    };
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(dialog.findChild<QPushButton*>(name)->text(), QString::fromLatin1(text)) << name;
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(SearchDialogWidgetTest, TheEditionsTranslationsEqualTheFormsTexts)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    SearchDialogWidget dialog(VkrSheet);
    // Title and label are remembered as built, so the comparison after RetranslateTexts needs no
    // second copy of their wording.
    const QString title = dialog.windowTitle();
    const QString label = dialog.findChild<QLabel*>("labelSourceFile")->text();
    dialog.RetranslateTexts();
    EXPECT_EQ(dialog.windowTitle(), title);
    EXPECT_EQ(dialog.findChild<QLabel*>("labelSourceFile")->text(), label);
    EXPECT_EQ(dialog.findChild<QPushButton*>("pushButtonBrowseFolder")->text(), QStringLiteral("Browse..."));
    EXPECT_EQ(dialog.findChild<QPushButton*>("pushButtonStartSearch")->text(), QStringLiteral("Start Search"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("pushButtonCancel")->text(), QStringLiteral("Cancel"));
}

TEST_F(SearchDialogWidgetTest, AChosenFileFillsThePathAndACancelledSecondChoiceKeepsIt)
{
    {
        // The block ends this handler before the next choice sets up its own, so each click meets
        // one answer.
        ScopedModalHandler choose(ChooseFile(wordList_));
        Button("pushButtonBrowseFolder").click();
    }
    EXPECT_EQ(dialog_.GetWordListPath(), wordList_);
    EXPECT_TRUE(Button("pushButtonStartSearch").isEnabled());
    {
        // An empty path makes ChooseFile reject the dialog.
        ScopedModalHandler cancel(ChooseFile(QString()));
        Button("pushButtonBrowseFolder").click();
    }
    EXPECT_EQ(dialog_.GetWordListPath(), wordList_);
    EXPECT_TRUE(Button("pushButtonStartSearch").isEnabled());
    {
        ScopedModalHandler choose(ChooseFile(otherList_));
        Button("pushButtonBrowseFolder").click();
    }
    EXPECT_EQ(dialog_.GetWordListPath(), otherList_);
}

TEST_F(SearchDialogWidgetTest, TheFileDialogAsksForAnExistingTextFileInTheListView)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    QWidget mainWindow;
    SearchDialogWidget dialog(VkrSheet, &mainWindow);
    SeenFileDialog seen;
    {
        ScopedModalHandler choose(ChooseFile(wordList_, &seen));
        dialog.findChild<QPushButton*>("pushButtonBrowseFolder")->click();
    }
    // The file dialog belongs to the search dialog's parent, not to the search dialog itself.
    EXPECT_EQ(seen.parent, &mainWindow);
    EXPECT_EQ(seen.title, QStringLiteral("Open File"));
    EXPECT_EQ(seen.nameFilters, QStringList { QStringLiteral("Text File (*.txt)") });
    EXPECT_EQ(seen.viewMode, QFileDialog::List);
    EXPECT_EQ(seen.fileMode, QFileDialog::ExistingFile);
    EXPECT_FALSE(seen.native);
}

TEST_F(SearchDialogWidgetTest, StartSearchAcceptsAndCancelOrEscapeReject)
{
    // Setting a path from code enables the start button just as a chosen file does.
    dialog_.SetWordListPath(wordList_);
    EXPECT_TRUE(Button("pushButtonStartSearch").isEnabled());
    const struct {
        const char* name;
        std::function<void(QDialog&)> answer;
        int result;
    } cases[] = {
        { "Start Search", [](QDialog& d) { d.findChild<QPushButton*>("pushButtonStartSearch")->click(); }, QDialog::Accepted },
        { "Cancel", [](QDialog& d) { d.findChild<QPushButton*>("pushButtonCancel")->click(); }, QDialog::Rejected },
        { "Escape", PressEscape, QDialog::Rejected },
        { "close button", CloseFromTitleBar, QDialog::Rejected },
    };
    // One dialog is run four times in a row, so each run must deliver its own result; the first
    // accepts and the three after it must reject.
    for (const auto& c : cases) {
        ScopedModalHandler handler(AnswerInsideExec(c.answer));
        EXPECT_EQ(RunModal(dialog_), c.result) << c.name;
    }
    EXPECT_EQ(dialog_.GetWordListPath(), wordList_);

    // An empty path takes the start button back to disabled.
    dialog_.SetWordListPath(QString());
    EXPECT_FALSE(Button("pushButtonStartSearch").isEnabled());
}

} // namespace
