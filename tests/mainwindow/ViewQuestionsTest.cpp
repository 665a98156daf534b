/*
 * Checks the questions that the main view answers for an acquisition running on another thread:
 * PIN, PUK, password, free space, plain messages and pre-acquisition options. A test first
 * installs a modal handler that stands in for the user, then calls Ask, which emits the request on
 * the worker thread. The dialog opens on the GUI thread, the handler inspects it, fills it in and
 * returns a result, and the view writes the answer through the pointers or references given with
 * the request. Those point at the test's own variables, so the emission must stay blocked until
 * the answer is written. Several tests also check the log, both for the expected entries and for
 * the absence of typed secrets.
 */
#include "pluginmanager/contract/PreAcquisitionQuestion.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/mvc/support/ScriptWorker.h"
#include "tests/support/TestLog.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/MessageBoxWithCheck.h"
#include "widgets/ModalSeam.h"
#include "widgets/PasswordDialogWidget.h"
#include "widgets/PinPukDialogWidget.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QThread>

#include <atomic>
#include <vector>

namespace {

// What a dialog looked like when the handler saw it, read on the GUI thread.
struct Seen {
    QString className;
    QString title;
    QString text;
    // Kept only for comparison with the main window or null, never dereferenced.
    QWidget* parent = nullptr;
    bool onGuiThread = false;
    bool workerStillWaiting = false;
};

class ViewQuestionsTest : public ::testing::Test {
protected:
    // Fixture members are built before SetUp runs, so the window already exists here; the
    // translator is in place before a test opens its first dialog.
    void SetUp() override { ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR)); }
    void TearDown() override { RemoveEditionTranslator(); }

    ViewWindow window;
    // Declared after window and therefore destroyed before it, so the worker goes before the
    // objects whose signals it emits.
    ScriptWorker worker;
    // Set by the worker once its emission has returned.
    std::atomic<bool> workerResumed { false };
    // Filled by modal handlers while Ask runs and read after it. Tests that loop clear it in each
    // round, so seen[0] belongs to the current case.
    std::vector<Seen> seen;

    FakeAcquisitionManager& Acquisition() { return window.Controller().acquisition; }

    // Runs the emission on the worker thread. Callers read their locals right after this call, so
    // it relies on OnWorker coming back only once the function has run. An ASSERT that fails here
    // leaves Ask, not the calling test.
    void Ask(std::function<void()> emission)
    {
        // Reset before the worker starts; a true left from an earlier round would make the handler
        // record that the worker was no longer waiting.
        workerResumed = false;
        ASSERT_TRUE(worker.OnWorker([&, emission] {
            emission();
            workerResumed = true;
        }));
    }

    // Notes the dialog, types into the named line edits and returns the answer.
    ModalHandler Answer(int result, std::vector<std::pair<const char*, QString>> typed = {})
    {
        // Result and typed are captured by value because the handler runs long after Answer has
        // returned; this stays valid as the fixture outlives the handler.
        return [this, result, typed](QDialog& dialog) {
            Seen one;
            one.className = dialog.metaObject()->className();
            one.title = dialog.windowTitle();
            // Only message boxes have a text to note; for other dialogs the field stays empty.
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                one.text = box->text();
            one.parent = dialog.parentWidget();
            one.onGuiThread = QThread::currentThread() == dialog.thread();
            // Still false while the emission is blocked, so this records whether the worker is
            // held for as long as the dialog is open.
            one.workerStillWaiting = !workerResumed;
            seen.push_back(one);
            for (const auto& [name, text] : typed) {
                auto* edit = dialog.findChild<QLineEdit*>(name);
                // EXPECT with a null check instead of ASSERT, because ASSERT needs a function
                // returning void and this lambda returns the dialog's result.
                EXPECT_NE(edit, nullptr) << name;
                if (edit)
                    edit->setText(text);
            }
            return result;
        };
    }
};

TEST_F(ViewQuestionsTest, APinIsWrittenOnAcceptanceAndACancelAbortsWithThePinAsItWas)
{
    TestLog log("view-question-pin");
    struct Case {
        int result;
        int expectedAbort;
        QString expectedPin;
    };
    // Both cases type 1234. Accepting gives abort 0 and pin "1234"; cancelling gives abort 1 and
    // leaves "before", so typed text must not leak out of a cancelled dialog.
    for (const Case& c : { Case { QDialog::Accepted, 0, "1234" }, Case { QDialog::Rejected, 1, "before" } }) {
        seen.clear();
        ScopedModalHandler answer(Answer(c.result, { { "lineEditEnterPin", "1234" } }));
        int abort = 0;
        QString pin = "before";
        int abortSeen = -1;
        QString pinSeen;
        Ask([&] {
            emit Acquisition().signalRequestPin(&abort, 3, &pin);
            // Copied on the worker directly after the emit, which proves that the answer was there
            // when the emission returned and not merely by the time Ask did.
            abortSeen = abort;
            pinSeen = pin;
        });
        EXPECT_EQ(abortSeen, c.expectedAbort);
        EXPECT_EQ(pinSeen, c.expectedPin);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].className, "PinPukDialogWidget");
        EXPECT_TRUE(seen[0].onGuiThread);
        EXPECT_TRUE(seen[0].workerStillWaiting);
        // The PIN dialog has no parent, unlike the message boxes below, which belong to the main
        // window.
        EXPECT_EQ(seen[0].parent, nullptr);
    }
    // One entry for each of the two cases.
    EXPECT_EQ(log.Count("ModelViewController::MVC_View::slotRequestPin [BEGIN]"), 2u);
    EXPECT_EQ(log.CountLinesWith("1234"), 0u);
}

TEST_F(ViewQuestionsTest, APukFillsTheNewPinAndThePukAndNoneReachesTheLog)
{
    TestLog log("view-question-puk");
    // Used after the ask only to tell whether the cast succeeded; the dialog itself may be gone by
    // then.
    PinPukDialogWidget* shown = nullptr;
    int pageShown = -1;
    ScopedModalHandler answer([&](QDialog& dialog) {
        shown = qobject_cast<PinPukDialogWidget*>(&dialog);
        pageShown = dialog.findChild<QStackedWidget*>("stackedWidget")->currentIndex();
        dialog.findChild<QLineEdit*>("lineEditEnterPuk")->setText("87654321");
        dialog.findChild<QLineEdit*>("lineEditEnterNewPin")->setText("4321");
        // The edition's sheet was found under the root and the edition folder.
        EXPECT_FALSE(dialog.styleSheet().isEmpty());
        return int(QDialog::Accepted);
    });
    int abort = 0;
    QString pin;
    QString puk;
    Ask([&] { emit Acquisition().signalRequestPuk(&abort, 10, &pin, &puk); });
    EXPECT_NE(shown, nullptr);
    EXPECT_EQ(pageShown, PinPukDialogWidget::PukPageIndex);
    EXPECT_EQ(abort, 0);
    EXPECT_EQ(pin, "4321");
    EXPECT_EQ(puk, "87654321");
    EXPECT_EQ(log.Count("ModelViewController::MVC_View::slotRequestPuk [BEGIN]"), 1u);
    EXPECT_EQ(log.CountLinesWith("87654321"), 0u);
    // 4321 is the new PIN and also the tail of the PUK 87654321.
    EXPECT_EQ(log.CountLinesWith("4321"), 0u);
}

TEST_F(ViewQuestionsTest, NoTriesLeftIsPassedOnAndACancelStillAborts)
{
    QString triesText;
    bool okEnabled = true;
    // With 0 tries left the dialog still opens: the tries label shows the 0 and OK is disabled, so
    // cancelling is the answer tried here. It sets abort to 1 and keeps the pin.
    ScopedModalHandler answer([&](QDialog& dialog) {
        triesText = dialog.findChild<QLabel*>("labelPinTries_2")->text();
        okEnabled = dialog.findChild<QPushButton*>("pushButtonPinOk")->isEnabled();
        return int(QDialog::Rejected);
    });
    int abort = 0;
    QString pin = "kept";
    Ask([&] { emit Acquisition().signalRequestPin(&abort, 0, &pin); });
    EXPECT_TRUE(triesText.contains('0')) << triesText.toStdString();
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(abort, 1);
    EXPECT_EQ(pin, "kept");
}

TEST_F(ViewQuestionsTest, APasswordIsWrittenOnAcceptanceAndItsLengthIsPassedOn)
{
    TestLog log("view-question-password");
    QString description;
    ScopedModalHandler answer([&](QDialog& dialog) {
        description = dialog.findChild<QLabel*>("labelDescription")->text();
        auto* edit = dialog.findChild<QLineEdit*>("lineEditEnterPassword");
        // A length of 2 bytes takes numbers up to 65535 only.
        edit->setText("70000");
        EXPECT_FALSE(dialog.findChild<QPushButton*>("pushButtonOk")->isEnabled());
        // Not a number, so the numeric limit checked above does not concern it. The handler
        // returns Accepted itself, without a click on OK.
        edit->setText("secret-1");
        return int(QDialog::Accepted);
    });
    int abort = 0;
    QString password;
    Ask([&] { emit Acquisition().signalRequestPassword(&abort, "The backup's password", &password, 2); });
    EXPECT_EQ(description, "The backup's password");
    EXPECT_EQ(abort, 0);
    EXPECT_EQ(password, "secret-1");
    EXPECT_EQ(log.Count("ModelViewController::MVC_View::slotRequestPassword [BEGIN]"), 1u);
    EXPECT_EQ(log.CountLinesWith("secret-1"), 0u);
}

TEST_F(ViewQuestionsTest, FreeSpaceIsTheEstimatePlusTheMarginOnTheCaseFilesFolder)
{
    TestLog log("view-question-free-space");
    const qint64 estimate = 1000000;
    // 1000000 + 52428800 = 53428800 bytes, the smallest amount of free space that still counts as
    // enough.
    const uint64_t exact = uint64_t(estimate) + 52428800;
    struct Case {
        bool queried;
        uint64_t freeBytes;
        int expected;
        size_t messages;
    };
    QStringList asked;
    // 53428800 free bytes give 1 without a message, 53428799 give 0 with one message. A query that
    // fails gives 1 without a message, so an unknown amount of space does not stop the
    // acquisition.
    for (const Case& c : { Case { true, exact, 1, 0 }, Case { true, exact - 1, 0, 1 }, Case { false, 0, 1, 0 } }) {
        seen.clear();
        window.View().SetFreeSpaceQuery([&asked, c](const QString& folder, uint64_t& freeBytes) {
            asked.append(folder);
            freeBytes = c.freeBytes;
            return c.queried;
        });
        ScopedModalHandler answer(Answer(QMessageBox::Ok));
        // Starts at -1, which is neither answer, so a value that was never written fails the
        // check.
        int enough = -1;
        Ask([&] { emit Acquisition().signalCheckFreeSpace(estimate, "/cases/One/Case 1.kr", enough); });
        EXPECT_EQ(enough, c.expected) << c.freeBytes;
        ASSERT_EQ(seen.size(), c.messages);
        if (c.messages) {
            EXPECT_EQ(seen[0].className, "CustomMessageBox");
            EXPECT_EQ(seen[0].title, "Not enough free space");
            // The message names the bare estimate, without the margin that was added for the
            // comparison.
            EXPECT_TRUE(seen[0].text.contains("(1000000 bytes)")) << seen[0].text.toStdString();
            EXPECT_EQ(seen[0].parent, &window.Window());
        }
    }
    // The request carries the case file's path, but the query gets its folder, once per case.
    EXPECT_EQ(asked, QStringList({ "/cases/One", "/cases/One", "/cases/One" }));
    EXPECT_EQ(log.Count("<MVC_View::slotCheckFreeSpace> not enough free space"), 1u);
    EXPECT_EQ(log.Count("<MVC_View::slotCheckFreeSpace> GetDiskFreeSpaceExW returned error"), 1u);
}

TEST_F(ViewQuestionsTest, AMessageIsAnOkBoxOnTheMainWindowAndWaitChangesNothing)
{
    for (bool wait : { true, false }) {
        seen.clear();
        QMessageBox::StandardButtons buttons;
        ScopedModalHandler answer([&](QDialog& dialog) {
            auto& box = static_cast<QMessageBox&>(dialog);
            // The two thread flags are left at their defaults, as this test does not check them.
            seen.push_back({ dialog.metaObject()->className(), box.windowTitle(), box.text(), box.parentWidget() });
            buttons = box.standardButtons();
            return int(QMessageBox::Ok);
        });
        Ask([&] { emit Acquisition().signalShowMessageWithWait("Caption.Key", "Text.Key", wait); });
        ASSERT_EQ(seen.size(), 1u) << wait;
        EXPECT_EQ(seen[0].className, "CustomMessageBox");
        // Keys without a translation show as themselves.
        EXPECT_EQ(seen[0].title, "Caption.Key");
        EXPECT_EQ(seen[0].text, "Text.Key");
        EXPECT_EQ(seen[0].parent, &window.Window());
        EXPECT_EQ(buttons, QMessageBox::Ok);
    }
}

// The options asked from the worker, which waits while the acquisition manager asks the view on the GUI thread.
class ViewOptionsTest : public ViewQuestionsTest {
protected:
    // Written through the pointer passed in AskOptions. Tests let it start at the opposite of the
    // expected value, so an unwritten result shows up.
    bool accept = false;

    void AskOptions(std::vector<PluginManager::PreAcquisitionQuestion>& options)
    {
        Ask([&] {
            // The view writes into the caller's vector through data(), so the vector must not be
            // resized or destroyed before Ask returns. An empty vector passes a count of 0.
            Acquisition().AskPreAcquisitionOptions("Title", "Description", options.data(), uint(options.size()), &accept);
        });
    }

    // Finds a button by its exact displayed text; null when none matches.
    static QAbstractButton* Button(QDialog& dialog, const QString& text)
    {
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    }
};

TEST_F(ViewOptionsTest, WithoutOptionsContinueAcceptsAndCancelDeclines)
{
    for (int result : { int(QMessageBox::Ok), int(QMessageBox::Cancel) }) {
        int rows = -1;
        bool continueEnabled = false;
        QString title;
        QWidget* parent = nullptr;
        ScopedModalHandler answer([&](QDialog& dialog) {
            rows = dialog.findChild<QListWidget*>("listWidget")->count();
            QAbstractButton* button = Button(dialog, "Continue");
            continueEnabled = button && button->isEnabled();
            title = dialog.windowTitle();
            parent = dialog.parentWidget();
            return result;
        });
        std::vector<PluginManager::PreAcquisitionQuestion> none;
        // Ok starts from false and must end true; Cancel starts from true and must end false.
        accept = result != QMessageBox::Ok;
        AskOptions(none);
        EXPECT_EQ(rows, 0);
        EXPECT_TRUE(continueEnabled);
        EXPECT_EQ(title, "Title");
        EXPECT_EQ(parent, &window.Window());
        EXPECT_EQ(accept, result == QMessageBox::Ok);
    }
}

TEST_F(ViewOptionsTest, ARequiredBoxHoldsContinueBackAndEveryAnswerIsWrittenAfterCancelToo)
{
    // The order matters for accept, which is not preset here: it is false before the Ok round,
    // which leaves it true, the opposite of what the Cancel round expects.
    for (int result : { int(QMessageBox::Ok), int(QMessageBox::Cancel) }) {
        std::vector<PluginManager::PreAcquisitionQuestion> options {
            { u"Option.Required", PluginManager::QuestionRequired, 7, nullptr },
            { u"Option.Ticked", PluginManager::QuestionOptional, 7, nullptr },
            { u"Option.Left", 2, 7, nullptr },
        };
        std::vector<bool> continueEnabled;
        std::vector<Qt::CheckState> startStates;
        ScopedModalHandler answer([&](QDialog& dialog) {
            auto* list = dialog.findChild<QListWidget*>("listWidget");
            for (int i = 0; i < list->count(); ++i)
                startStates.push_back(list->item(i)->checkState());
            QAbstractButton* button = Button(dialog, "Continue");
            continueEnabled.push_back(button->isEnabled());
            // Items are looked up by text, so the test does not depend on the row order. Ticking
            // this optional box must not enable Continue.
            list->findItems("Option.Ticked", Qt::MatchExactly).first()->setCheckState(Qt::Checked);
            continueEnabled.push_back(button->isEnabled());
            list->findItems("Option.Required", Qt::MatchExactly).first()->setCheckState(Qt::Checked);
            continueEnabled.push_back(button->isEnabled());
            return result;
        });
        AskOptions(options);
        EXPECT_EQ(startStates, std::vector<Qt::CheckState>(3, Qt::Unchecked));
        // The states at the start, after the optional tick and after the required tick. Continue
        // becomes enabled although Option.Left is still unticked.
        EXPECT_EQ(continueEnabled, (std::vector<bool> { false, false, true }));
        EXPECT_EQ(accept, result == QMessageBox::Ok);
        // Ticked boxes give 1 and the unticked one 0, in the Cancel round as well; only accept
        // tells the two rounds apart.
        EXPECT_EQ(options[0].answer, 1);
        EXPECT_EQ(options[1].answer, 1);
        EXPECT_EQ(options[2].answer, 0);
    }
}

// No modal handler is installed, so the refusal has to come without a scripted answer. Accept
// starts true to show that it is really set to false, and workerResumed shows that the call
// returned on the worker.
TEST_F(ViewOptionsTest, TwoOptionsOfOneTextAreDeclinedWithEveryAnswerZeroAndReleaseTheWorker)
{
    TestLog log("view-question-duplicate-options");
    std::vector<PluginManager::PreAcquisitionQuestion> options {
        { u"Option.Same", PluginManager::QuestionOptional, 7, nullptr },
        { u"Option.Same", PluginManager::QuestionOptional, 7, nullptr },
    };
    accept = true;
    AskOptions(options);
    EXPECT_TRUE(workerResumed);
    EXPECT_FALSE(accept);
    EXPECT_EQ(options[0].answer, 0);
    EXPECT_EQ(options[1].answer, 0);
    EXPECT_EQ(log.CountLinesWith("<MVC_View::AskPreAcquisitionOptions>"), 1u);
}

} // namespace
