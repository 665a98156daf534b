/*
 * Runs the case validation from the view's slot to the closed dialog, with a fake validator that
 * follows a script of progress values and an outcome. Examiner takes over the modal dialog and
 * works through a list of steps, each taken when the dialog shows what the step waits for; Look
 * holds what was shown at one moment. The tests then compare those looks with the calls recorded
 * by the controller and the validator. A test waits for the validator to finish before it
 * compares, so late signals are counted too. The last test checks which style sheet the dialog
 * gets in different editions.
 */
#include "resources/EditionResources.h"
#include "tests/mainwindow/BoxWatch.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/support/TestLog.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/ValidateDialog.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Outcome = FakeCaseValidator::Outcome;

const QString CheckIcon = ":/VelmoraKR/Resources/Images/Check.png";
const QString WarningIcon = ":/VelmoraKR/Resources/Images/warning.png";

// What the dialog shows.
struct Look {
    QString text;
    // The resource whose picture the icon shows, "none" when hidden, "other" for another picture.
    QString icon;
    bool bar = false;
    int value = -1;
    QString button;
    bool buttonEnabled = false;
};

QString ShownIcon(ValidateDialog& dialog)
{
    if (dialog.findChild<QWidget*>("widgetIcon")->isHidden())
        return "none";
    // Pictures carry no name once loaded, so the icon is recognised by comparing its pixels with
    // each known resource.
    const QImage shown = dialog.findChild<QLabel*>("labelIcon")->pixmap(Qt::ReturnByValue).toImage();
    for (const QString& icon : { CheckIcon, WarningIcon }) {
        if (shown == QPixmap(icon).toImage())
            return icon;
    }
    return "other";
}

// Finds the widgets by their object names, so renaming one in the form breaks this function. It
// asks for the hidden flag and not for visibility, which lets it read the dialog before it is
// shown and after it has closed.
Look Read(ValidateDialog& dialog)
{
    auto* bar = dialog.findChild<QProgressBar*>("progressBarValidate");
    auto* button = dialog.findChild<QPushButton*>("pushButtonValidateCancel");
    return { dialog.findChild<QLabel*>("labelValidation")->text(), ShownIcon(dialog), !bar->isHidden(), bar->value(),
        button->text(), button->isEnabled() };
}

QPushButton* Button(ValidateDialog& dialog)
{
    return dialog.findChild<QPushButton*>("pushButtonValidateCancel");
}

// A step of the examiner's: taken once its condition holds, in order.
struct Step {
    std::function<bool(ValidateDialog&)> ready;
    std::function<void(ValidateDialog&)> act;
};

// Runs the validation dialog modally for real, so that the validator's reports reach it while it is shown, and takes
// the steps; answers message boxes with OK, noting them and the calls the controller's objects had seen by then.
class Examiner {
public:
    Examiner(FakeController& controller, std::vector<Step> steps)
        : controller_(controller)
        , steps_(std::move(steps))
    {
    }

    int dialogs = 0;
    // Still set after the run, so tests can read the dialog once it has closed, as long as the
    // window that made it exists.
    ValidateDialog* dialog = nullptr;
    // Taken before the dialog's event loop starts, so it shows what the view prepared and no
    // report from the validator.
    Look opened;
    bool hiddenAtEnd = false;
    QStringList boxes;
    std::vector<QMessageBox::Icon> boxIcons;
    std::vector<const QWidget*> boxParents;
    // A copy made when the box appears; compared with the full list later, it tells which calls
    // came only after the box was answered.
    QStringList callsAtBox;
    bool dialogShownAtBox = false;

private:
    // Called in place of each modal dialog's normal run, and its return value becomes the dialog's
    // result. Message boxes are noted and answered at once; a validation dialog is really run, and
    // a box that opens meanwhile comes through here as well. Another kind of dialog fails the test
    // and is rejected.
    int Answer(QDialog& shown)
    {
        if (auto* box = qobject_cast<QMessageBox*>(&shown)) {
            boxes << box->windowTitle() + " | " + box->text();
            boxIcons.push_back(box->icon());
            boxParents.push_back(box->parentWidget());
            callsAtBox = controller_.Calls();
            dialogShownAtBox = dialog && dialog->isVisible();
            return int(QMessageBox::Ok);
        }
        auto* validation = qobject_cast<ValidateDialog*>(&shown);
        EXPECT_NE(validation, nullptr) << shown.metaObject()->className();
        if (!validation)
            return int(QDialog::Rejected);
        ++dialogs;
        dialog = validation;
        opened = Read(*validation);
        QElapsedTimer elapsed;
        elapsed.start();
        // Polls from within the dialog's own event loop, which is the only code running while exec
        // blocks. Each tick takes at most one step, so the dialog can react before the next
        // condition is asked.
        QTimer examiner;
        QObject::connect(&examiner, &QTimer::timeout, [&] {
            if (!steps_.empty() && steps_.front().ready(*validation)) {
                // Copied and removed from the list before it acts: erasing destroys the element,
                // and an action that runs events must not find the same step at the front again.
                const Step step = steps_.front();
                steps_.erase(steps_.begin());
                step.act(*validation);
            } else if (elapsed.elapsed() > 10000) {
                // The ten seconds count from the opening, not from the last step. Closing the
                // dialog ends exec, so a stuck run fails the test and does not hang it. This also
                // catches a dialog that stays open after its last step.
                ADD_FAILURE() << "the validation dialog did not reach step " << steps_.size();
                validation->CloseDialog();
            }
        });
        examiner.start(1);
        const int result = validation->exec();
        hiddenAtEnd = validation->isHidden();
        // A dialog that closed too early leaves steps behind, which would otherwise go unnoticed.
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps not taken";
        return result;
    }

    FakeController& controller_;
    std::vector<Step> steps_;
    // Declared last, so it is installed once the controller reference and the steps are ready, and
    // is removed before they are destroyed.
    ScopedModalHandler handler_ { [this](QDialog& shown) { return Answer(shown); } };
};

Step WhenBarReads(int value, std::function<void(ValidateDialog&)> act)
{
    return { [value](ValidateDialog& dialog) {
                const Look look = Read(dialog);
                // The value alone is not enough: a hidden bar keeps its old value, so a dialog
                // that already shows its result could still read 40.
                return look.bar && look.value == value;
            },
        std::move(act) };
}

Step WhenResultShows(std::function<void(ValidateDialog&)> act)
{
    // The button's caption marks the change: it reads "Cancel" during the run and "OK" once a
    // result is shown.
    return { [](ValidateDialog& dialog) { return Read(dialog).button == "OK"; }, std::move(act) };
}

void Click(ValidateDialog& dialog)
{
    Button(dialog)->click();
}

void WaitForValidator(ViewWindow& window)
{
    // The fake finishes on its own time, so the wait runs events for up to ten seconds. A failed
    // assertion here leaves only this helper, not the calling test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.Controller().validator.isFinished(); }, 10000));
    // Whatever the run sent is handled.
    QCoreApplication::processEvents();
}

TEST(ViewValidationTest, ProgressReachesTheBarAndEachResultShowsInTheDialog)
{
    const struct {
        Outcome outcome;
        const char* text;
        QString icon;
    } cases[] = {
        { Outcome::Good, "The case is valid.", CheckIcon },
        { Outcome::Bad, "The case is Invalid", WarningIcon },
    };
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        ViewWindow window;
        FakeCaseValidator& validator = window.Controller().validator;
        // Reports 0 and 40, then the outcome. The last field is true here, and the test releases
        // the validator itself, so the running state can be read before the result arrives.
        validator.SetScript({ { 0, 40 }, testCase.outcome, true });
        Look running;
        Look result;
        Examiner examiner(window.Controller(),
            { WhenBarReads(40,
                  [&](ValidateDialog& dialog) {
                      running = Read(dialog);
                      validator.Release();
                  }),
                WhenResultShows([&](ValidateDialog& dialog) {
                    result = Read(dialog);
                    Click(dialog);
                }) });
        window.View().slotValidateCase();
        WaitForValidator(window);

        ASSERT_EQ(examiner.dialogs, 1);
        // The button sends the same call in both of its roles: the validator gets a cancel even
        // when OK is clicked after a finished run.
        EXPECT_EQ(window.Controller().Calls(), (QStringList { "controller slotOnValidate", "validator slotOnCancelValidate" }));
        EXPECT_EQ(examiner.dialog->parentWidget(), nullptr);
        EXPECT_EQ(examiner.opened.text, "Please wait...");
        EXPECT_EQ(examiner.opened.icon, "none");
        EXPECT_TRUE(examiner.opened.bar);
        EXPECT_EQ(examiner.opened.button, "Cancel");
        EXPECT_TRUE(examiner.opened.buttonEnabled);
        EXPECT_EQ(running.text, "Please wait...");
        EXPECT_EQ(result.text, testCase.text);
        EXPECT_EQ(result.icon, testCase.icon);
        EXPECT_FALSE(result.bar);
        // The bar is only hidden; it still holds the last value reported, 40.
        EXPECT_EQ(result.value, 40);
        EXPECT_TRUE(result.buttonEnabled);
        EXPECT_TRUE(examiner.hiddenAtEnd);
    }
}

TEST(ViewValidationTest, ACancelClosesTheDialogAndNoResultShowsLater)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    window.Controller().validator.SetScript({ { 0, 40 }, Outcome::Good, true });
    Examiner examiner(window.Controller(), { WhenBarReads(40, Click) });
    window.View().slotValidateCase();
    WaitForValidator(window);
    EXPECT_TRUE(examiner.hiddenAtEnd);
    EXPECT_EQ(window.Controller().Calls(), (QStringList { "controller slotOnValidate", "validator slotOnCancelValidate" }));
    // Read after the validator has finished and its events are handled. The text is still the
    // waiting one and the button still says "Cancel", so the result did not reach the closed
    // dialog. The button stays disabled after the click.
    const Look after = Read(*examiner.dialog);
    EXPECT_TRUE(examiner.dialog->isHidden());
    EXPECT_EQ(after.text, "Please wait...");
    EXPECT_EQ(after.button, "Cancel");
    EXPECT_FALSE(after.buttonEnabled);
}

TEST(ViewValidationTest, ASecondRunReusesTheDialogCleared)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    // Before any validation there is no dialog to set.
    window.View().slotSetValidationProgress(50);
    EXPECT_EQ(window.View().ValidationDialog(), nullptr);
    FakeCaseValidator& validator = window.Controller().validator;
    validator.SetScript({ { 0, 100 }, Outcome::Good, false });
    ValidateDialog* first = nullptr;
    {
        // The inner scope removes this examiner's modal handler before the next one is installed;
        // the dialog belongs to the view and outlives the scope.
        Examiner examiner(window.Controller(), { WhenResultShows(Click) });
        window.View().slotValidateCase();
        WaitForValidator(window);
        first = examiner.dialog;
    }
    validator.SetScript({ { 0, 30 }, Outcome::Bad, true });
    Examiner examiner(window.Controller(), { WhenBarReads(30, Click) });
    window.View().slotValidateCase();
    WaitForValidator(window);
    // The same object serves both runs, so whatever the first result changed has to be undone:
    // text, icon, bar, button caption and enabled state.
    EXPECT_EQ(examiner.dialog, first);
    EXPECT_EQ(window.View().ValidationDialog(), first);
    EXPECT_EQ(examiner.opened.text, "Please wait...");
    EXPECT_EQ(examiner.opened.icon, "none");
    EXPECT_TRUE(examiner.opened.bar);
    // The bar keeps the last run's value until the first report of this one.
    EXPECT_EQ(examiner.opened.value, 100);
    EXPECT_EQ(examiner.opened.button, "Cancel");
    EXPECT_TRUE(examiner.opened.buttonEnabled);

    // The direct setting follows the dialog's rule: a value below 0 hides the bar.
    window.View().slotSetValidationProgress(70);
    EXPECT_TRUE(Read(*first).bar);
    EXPECT_EQ(Read(*first).value, 70);
    window.View().slotSetValidationProgress(-1);
    EXPECT_FALSE(Read(*first).bar);
}

TEST(ViewValidationTest, OnlyTheButtonOrEscapeClosesTheDialog)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    FakeCaseValidator& validator = window.Controller().validator;
    validator.SetScript({ { 0, 40 }, Outcome::Good, true });
    bool shownAfterClose = false;
    {
        Examiner examiner(window.Controller(), { WhenBarReads(40, [&](ValidateDialog& dialog) {
            // Closing, as the window's frame would do it, must leave the dialog open; the Escape
            // key after it is what ends the run.
            dialog.close();
            shownAfterClose = dialog.isVisible();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        }) });
        window.View().slotValidateCase();
        WaitForValidator(window);
        EXPECT_TRUE(examiner.hiddenAtEnd);
    }
    EXPECT_TRUE(shownAfterClose);
    // Exactly one cancel is recorded, so the refused close did not send one of its own.
    EXPECT_EQ(window.Controller().Calls(), (QStringList { "controller slotOnValidate", "validator slotOnCancelValidate" }));

    // After a result Escape closes the dialog too.
    validator.SetScript({ { 0, 100 }, Outcome::Good, false });
    window.Controller().ClearCalls();
    Examiner examiner(
        window.Controller(), { WhenResultShows([](ValidateDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }) });
    window.View().slotValidateCase();
    WaitForValidator(window);
    EXPECT_TRUE(examiner.hiddenAtEnd);
}

// Title and text joined with " | ", the way the examiner notes a box, so one comparison covers
// both.
const char CorruptedBox[] = "Case Information | The case is corrupted and will be closed.\n\nPlease contact Halvorn "
                            "Corporation for details:\nhttps://www.halvorn.example.com";

TEST(ViewValidationTest, ACorruptedCaseClosesTheDialogAndIsToldBeforeTheValidatorGoesOn)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    window.Controller().validator.SetScript({ { 0 }, Outcome::Corrupted, false });
    // No steps are given, so the dialog has to be closed by the corrupted report itself; otherwise
    // the ten second limit fails the test.
    Examiner examiner(window.Controller(), {});
    window.View().slotValidateCase();
    WaitForValidator(window);
    EXPECT_TRUE(examiner.hiddenAtEnd);
    EXPECT_EQ(examiner.boxes, QStringList { CorruptedBox });
    ASSERT_EQ(examiner.boxIcons.size(), 1u);
    EXPECT_EQ(examiner.boxIcons.front(), QMessageBox::Information);
    EXPECT_EQ(examiner.boxParents.front(), &window.Window());
    EXPECT_FALSE(examiner.dialogShownAtBox);
    // While the box is open only the start of the validation is recorded. The validator's request
    // to close the case joins the list after the answer, which shows that the validator waits for
    // the user.
    EXPECT_EQ(examiner.callsAtBox, QStringList { "controller slotOnValidate" });
    EXPECT_EQ(window.Controller().Calls(), (QStringList { "controller slotOnValidate", "validator signalCloseCaseWithoutSave" }));
}

TEST(ViewValidationTest, ACorruptedCaseFromTheModelBeforeAnyValidationShowsOnlyTheMessage)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    ViewWindow window;
    BoxWatch watch;
    emit window.Controller().model.signalCaseCorrupted();
    EXPECT_EQ(watch.boxes, 1);
    EXPECT_EQ(watch.title + " | " + watch.text, CorruptedBox);
    EXPECT_EQ(watch.parent, &window.Window());
    // The message must not create a dialog as a side effect: the view makes one only when a
    // validation starts.
    EXPECT_EQ(window.View().ValidationDialog(), nullptr);
}

// The base view with another edition's folder of dialog sheets.
class EditionFolderView : public TestView {
public:
    EditionFolderView(Ui::VelmoraKRClass* form, VelmoraKR* window, QString folder)
        : TestView(form, window, 0)
        , folder_(std::move(folder))
    {
    }

    QString GetEditionFolder() override { return folder_; }

private:
    QString folder_;
};

TEST(ViewValidationTest, AnEditionWithoutTheDialogsSheetKeepsTheFormsOwnAndLogsNothing)
{
    // A dialog made on its own gives the form's sheet to compare with.
    const QString formSheet = ValidateDialog(QString()).styleSheet();
    const struct {
        int edition;
        const char* folder;
        bool ownSheet;
    } cases[] = {
        { 0, "VKR/", true },
        { 1, "Quenfel/", false },
        { 3, "Talvik/", false },
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.folder);
        // The second argument builds the view in place of the window's usual one.
        ViewWindow window(testCase.edition, [&](Ui::VelmoraKRClass* form, VelmoraKR* mainWindow) {
            return std::make_shared<EditionFolderView>(form, mainWindow, testCase.folder);
        });
        TestLog log("view-validation-sheet");
        {
            // Rejecting at once is enough here: the view creates and styles the dialog before it
            // asks for it to be run.
            ScopedModalHandler closeAtOnce([](QDialog&) { return int(QDialog::Rejected); });
            window.View().slotValidateCase();
        }
        WaitForValidator(window);
        ASSERT_NE(window.View().ValidationDialog(), nullptr);
        // With a sheet in its folder the dialog must differ from the form's own, and without one
        // it must match: "VKR/" expects false on the left, "Quenfel/" and "Talvik/" expect true.
        EXPECT_EQ(window.View().ValidationDialog()->styleSheet() == formSheet, !testCase.ownSheet);
        for (const std::string& line : log.Lines())
            ADD_FAILURE() << "logged: " << line;
    }
}

} // namespace
