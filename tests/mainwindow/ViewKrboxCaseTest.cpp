/*
 * Drives the KRBOX view's saving and deleting of a case from the click to the last message box,
 * with a fake controller and a folder as the flash drive. A save shows a waiting box while the
 * controller looks for the drive in passes, then holds up a wait dialog during the copy and
 * reports the outcome; a deletion asks first and cleans up behind such a dialog. Hooks on the
 * controller's passes and signals copy the state of these short-lived windows into the fixture or
 * locals. A request finishes inside the click or slot call, so hooks and modal handler must be set
 * before it.
 */
#include "resources/EditionResources.h"
#include "tests/mainwindow/KrboxWindow.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/ModalSeam.h"
#include "widgets/WaitDialogWidget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using ModelViewController::IView;

// Expected twice after a good save: at the end of the success message and as a file on the drive.
const char SavedName[] = "krbox_2014_2_13__10_5_7_123.kr";

// One modal box as the examiner saw it, and whether a wait dialog was still up behind it.
struct SeenBox {
    // The values are copied out because the box is gone by the time a test checks them; the parent
    // pointer is only compared, not followed.
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    const QWidget* parent;
    bool waitDialogShown;
};

// The KRBOX view's wait dialog as it was right after the view had made it.
struct SeenWaitDialog {
    // The defaults of shown and progressHidden are the opposite of what a test expects, so a
    // dialog that was not noted fails there. An empty button list or a non-modal state proves
    // nothing without them.
    QString text;
    bool shown = false;
    bool progressHidden = false;
    Qt::WindowFlags flags;
    Qt::WindowModality modality = Qt::NonModal;
    const QWidget* parent = nullptr;
    // The window's own buttons that were enabled while it was up.
    QStringList enabledButtons;
};

// The match is by class name through Qt's meta-object, so subclasses count as well. Windows that
// still exist but are hidden are left out.
std::vector<QWidget*> VisibleTopLevels(const char* className)
{
    std::vector<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits(className) && widget->isVisible())
            found.push_back(widget);
    }
    return found;
}

bool WaitDialogShown()
{
    return !VisibleTopLevels("WaitDialogWidget").empty();
}

// The last value describes the whole application at this moment and not the box, so this has to
// run while the box is up.
SeenBox Seen(const QMessageBox& box)
{
    return { box.icon(), box.windowTitle(), box.text(), box.standardButtons(), box.parentWidget(), WaitDialogShown() };
}

// The waiting box that the save shows without a modal loop.
CustomMessageBox* WaitingBox()
{
    // Any count but one is recorded as a failure, yet the test goes on: with no box the result is
    // null, which callers have to check, and with several it is the first.
    const std::vector<QWidget*> boxes = VisibleTopLevels("CustomMessageBox");
    EXPECT_EQ(boxes.size(), 1U);
    return boxes.empty() ? nullptr : qobject_cast<CustomMessageBox*>(boxes.front());
}

// The window's own buttons that start work with the case, those that are enabled.
QStringList EnabledButtons(const Ui::VelmoraKRClass& form)
{
    // The names come out in the order of the list below, and AllButtons has to keep the same order
    // for the comparisons to hold. A button counts as disabled also when a widget around it is
    // disabled.
    QStringList enabled;
    for (const QPushButton* button :
        { form.pushButtonSaveCase, form.pushButtonDeleteCase, form.pushButtonBackToCase, form.pushButtonStartAcquisition_VKRBOX })
        if (button->isEnabled())
            enabled << button->objectName();
    return enabled;
}

const QStringList AllButtons { "pushButtonSaveCase", "pushButtonDeleteCase", "pushButtonBackToCase",
    "pushButtonStartAcquisition_VKRBOX" };

class ViewKrboxCaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture's window is a member and so already exists when the edition's texts are
        // installed here.
        ASSERT_TRUE(InstallEditionTranslator(Resources::EditionKRBOX));
        // The drive is a folder that stands in for its root.
        Controller().caseFile = folder.File(QStringLiteral("case.kr"));
        Controller().drive = folder.File(QStringLiteral("drive"));
        QFile file(Controller().caseFile);
        // The file has to be there beforehand, since the tests tell a deletion from an untouched
        // case by whether it still exists.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("case");
        file.close();
        ASSERT_TRUE(QDir().mkpath(Controller().drive));
        // Opening the model brings up the state of an open case. The calls are cleared afterwards
        // so that each test counts its own only.
        emit Controller().model.signalModelOpened(nullptr);
        Controller().ClearCalls();
    }
    void TearDown() override { RemoveEditionTranslator(); }

    Ui::VelmoraKRClass& Form() { return window.Form(); }
    ModelViewController::MVC_View_KRBOX& View() { return window.View(); }
    FakeKrboxController& Controller() { return window.Controller(); }
    QStringList Calls() { return Controller().Calls(); }

    // Notes the wait dialog in the controller's holder once the view's slot has made it.
    template <typename Signal> void WatchWaitDialog(Signal signal)
    {
        // Qt runs the slots of a signal in the order they were connected. The view was connected
        // when the window was made, so this later slot finds the dialog already in the holder.
        QObject::connect(&Controller(), signal, [this](std::shared_ptr<QDialog>& dialog) {
            auto* wait = qobject_cast<WaitDialogWidget*>(dialog.get());
            ASSERT_NE(wait, nullptr);
            waitDialog.text = wait->findChild<QLabel*>("label")->text();
            waitDialog.shown = wait->isVisible();
            waitDialog.progressHidden = wait->findChild<QProgressBar*>("progressBar")->isHidden();
            waitDialog.flags = wait->windowFlags();
            waitDialog.modality = wait->windowModality();
            waitDialog.parent = wait->parentWidget();
            waitDialog.enabledButtons = EnabledButtons(Form());
        });
    }

    // Answers every modal box with the answer and notes it.
    ScopedModalHandler AnswerBoxes(std::function<int(const QMessageBox&)> answer)
    {
        // The caller has to keep the returned handler in a local for as long as boxes may appear.
        // A dialog that is not a message box is recorded as a failure and rejected, so the test
        // does not hang on it.
        return ScopedModalHandler([this, answer](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            EXPECT_NE(box, nullptr);
            if (!box)
                return int(QDialog::Rejected);
            // The box is noted before the answer is worked out, so the list keeps the order in
            // which the boxes came up.
            boxes.push_back(Seen(*box));
            return answer(*box);
        });
    }

    KrboxWindow window { Resources::EditionKRBOX.code };
    TempFolder folder;
    std::vector<SeenBox> boxes;
    SeenWaitDialog waitDialog;
};

TEST_F(ViewKrboxCaseTest, AFoundDriveClosesTheWaitingBoxSavesToItAndReportsTheSavedName)
{
    // The drive turns up after two passes, which gives the hook below a chance to see the box; the
    // count of passes is checked at the end.
    Controller().passesBeforeDrive = 2;
    // A QPointer turns null when its object is destroyed, so it can tell a deleted box from one
    // that was merely hidden.
    QPointer<CustomMessageBox> waitingBox;
    SeenBox waiting {};
    // The first pass that finds the box notes it, and later passes leave that record alone.
    Controller().onWaitPass = [&](int) {
        if (waitingBox)
            return;
        waitingBox = WaitingBox();
        if (waitingBox)
            waiting = Seen(*waitingBox);
    };
    // Starts as true so that a save signal that is not emitted fails the check as well as a box
    // that is still up.
    bool boxShownAtSave = true;
    QSignalSpy saves(&View(), &IView::signalSaveCase);
    QObject::connect(&View(), &IView::signalSaveCase, [&] { boxShownAtSave = waitingBox && waitingBox->isVisible(); });
    WatchWaitDialog(&FakeKrboxController::signalSaveCaseStart);
    const ScopedModalHandler answer = AnswerBoxes([](const QMessageBox&) { return int(QMessageBox::Ok); });

    Form().pushButtonSaveCase->click();

    // The box went with the save.
    EXPECT_TRUE(waitingBox.isNull());
    EXPECT_EQ(waiting.icon, QMessageBox::Information);
    EXPECT_EQ(waiting.title, QStringLiteral("Waiting"));
    EXPECT_EQ(waiting.text,
        QStringLiteral("Detecting a flash drive...\nPlease check that a flash drive is inserted and don't remove it."));
    EXPECT_EQ(waiting.buttons, QMessageBox::Cancel);
    EXPECT_EQ(waiting.parent, &window.Window());
    EXPECT_EQ(Controller().waitPasses, 2);
    ASSERT_EQ(saves.count(), 1);
    EXPECT_EQ(saves.at(0).at(0).value<QFileInfo>(), QFileInfo(Controller().drive));
    EXPECT_FALSE(boxShownAtSave);
    // The whole list is compared, so an extra call or a save ahead of the wait would fail too.
    EXPECT_EQ(Calls(),
        (QStringList {
            "controller slotWaitFlashDrive", "controller slotSaveCaseKRBOX " + QFileInfo(Controller().drive).filePath() }));

    EXPECT_TRUE(waitDialog.shown);
    EXPECT_EQ(waitDialog.text, QStringLiteral("Please, wait..."));
    EXPECT_TRUE(waitDialog.progressHidden);
    // The mask keeps just the bits of these two flags, so both must be set in full while other
    // window flags may be present.
    EXPECT_EQ(waitDialog.flags & (Qt::Tool | Qt::FramelessWindowHint), Qt::Tool | Qt::FramelessWindowHint);
    // The window's close ends the copy: the dialog does not block the window.
    EXPECT_EQ(waitDialog.modality, Qt::NonModal);
    EXPECT_EQ(waitDialog.parent, &window.Window());
    // The window's own buttons wait for the copy, and are back once it is done.
    EXPECT_EQ(waitDialog.enabledButtons, QStringList());
    EXPECT_EQ(EnabledButtons(Form()), AllButtons);

    // The size is asserted before the first element is read, as indexing an empty vector is
    // undefined.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Saving case"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("The case was saved successfully with a name\n") + SavedName);
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Ok);
    EXPECT_EQ(boxes[0].parent, &window.Window());
    EXPECT_FALSE(boxes[0].waitDialogShown);
    EXPECT_TRUE(QFile::exists(QDir(Controller().drive).filePath(SavedName)));
    // Saving deletes nothing on the workstation.
    EXPECT_TRUE(QFile::exists(Controller().caseFile));
    EXPECT_TRUE(VisibleTopLevels("CustomMessageBox").empty());
}

// Calls the save again from inside the first pass of a running wait. The nested requests must
// neither open a second box nor start a second wait, and the outer one must still finish normally.
TEST_F(ViewKrboxCaseTest, ASecondSaveWhileOneWaitsReturnsAtOnce)
{
    Controller().passesBeforeDrive = 3;
    std::vector<size_t> boxesShown;
    QStringList callsAfterNestedSaves;
    Controller().onWaitPass = [&](int pass) {
        if (pass != 0)
            return;
        // A second click, and the close question's direct call.
        Form().pushButtonSaveCase->click();
        View().slotSaveCaseClicked();
        // Taken while the outer save still waits: one box and one wait call show that both nested
        // requests came back without doing anything.
        boxesShown.push_back(VisibleTopLevels("CustomMessageBox").size());
        callsAfterNestedSaves = Calls();
    };
    const ScopedModalHandler answer = AnswerBoxes([](const QMessageBox&) { return int(QMessageBox::Ok); });

    Form().pushButtonSaveCase->click();

    EXPECT_EQ(boxesShown, std::vector<size_t> { 1 });
    EXPECT_EQ(callsAfterNestedSaves, QStringList { "controller slotWaitFlashDrive" });
    // The three passes all belong to the outer save; a nested wait would have added its own.
    EXPECT_EQ(Controller().waitPasses, 3);
    EXPECT_EQ(Calls().filter("slotSaveCaseKRBOX").size(), 1);
    EXPECT_EQ(boxes.size(), 1U);

    // The guard is free again for the next request.
    Controller().onWaitPass = nullptr;
    // With the earlier calls removed, the single wait counted below can only come from the new
    // request. A guard left set would give none.
    Controller().ClearCalls();
    View().slotSaveCaseClicked();
    EXPECT_EQ(Calls().filter("slotWaitFlashDrive").size(), 1);
}

TEST_F(ViewKrboxCaseTest, CancelEscapeOrClosingTheWaitingBoxEndsTheWaitWithoutASave)
{
    // Without a drive path the wait has nothing to find, so only the examiner's answer can end it.
    Controller().drive.clear();
    const struct {
        const char* name;
        std::function<void(CustomMessageBox&)> end;
    } endings[] = {
        { "Cancel", [](CustomMessageBox& box) { box.button(QMessageBox::Cancel)->click(); } },
        { "Escape", [](CustomMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); } },
        { "close", [](CustomMessageBox& box) { box.close(); } },
    };
    QSignalSpy saves(&View(), &IView::signalSaveCase);
    const ScopedModalHandler answer = AnswerBoxes([](const QMessageBox&) { return int(QMessageBox::Ok); });
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        // The counter adds up over requests, so it goes back to zero for each ending; otherwise
        // the expected 2 would hold for the first one alone.
        Controller().waitPasses = 0;
        Controller().ClearCalls();
        // Passes are numbered from 0. Acting on pass 1 lets one pass go by with the box untouched,
        // which shows that the wait does not end by itself. The hook is set anew because it refers
        // to the loop's current ending.
        Controller().onWaitPass = [&](int pass) {
            if (pass != 1)
                return;
            if (CustomMessageBox* box = WaitingBox())
                ending.end(*box);
        };
        View().slotSaveCaseClicked();
        // The wait ends on the pass after the examiner's answer.
        EXPECT_EQ(Controller().waitPasses, 2);
        EXPECT_EQ(Calls(), QStringList { "controller slotWaitFlashDrive" });
        EXPECT_TRUE(VisibleTopLevels("CustomMessageBox").empty());
    }
    // The spy and the list of boxes span the loop, so these checks cover all three endings.
    EXPECT_EQ(saves.count(), 0);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ViewKrboxCaseTest, AFailedCopyShowsTheControllersMessageOnlyAndDeletesNothing)
{
    // The path is set but the folder is not made, so the wait finds its drive and the copy then
    // fails.
    Controller().drive = folder.File(QStringLiteral("removed-drive"));
    QSignalSpy deletions(&View(), &IView::signalDeleteCase);
    WatchWaitDialog(&FakeKrboxController::signalSaveCaseStart);
    const ScopedModalHandler answer = AnswerBoxes([](const QMessageBox&) { return int(QMessageBox::Ok); });

    View().slotSaveCaseClicked();

    // Exactly one box: the view adds neither a success message nor an error of its own to the
    // controller's.
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].title, Controller().copyFailedCaption);
    EXPECT_EQ(boxes[0].text, Controller().copyFailedText);
    EXPECT_EQ(deletions.count(), 0);
    EXPECT_EQ(Calls().filter("slotDeleteCase").size(), 0);
    EXPECT_TRUE(QFile::exists(Controller().caseFile));
    // The wait dialog went with the controller's holder, and the buttons it held are back.
    EXPECT_FALSE(WaitDialogShown());
    EXPECT_EQ(waitDialog.enabledButtons, QStringList());
    EXPECT_EQ(EnabledButtons(Form()), AllButtons);
}

TEST_F(ViewKrboxCaseTest, DeletingAnsweredNoChangesNothing)
{
    // The page is read before the click, so the test does not depend on which page an open case
    // shows.
    const int page = Form().stackedMainPage->currentIndex();
    QSignalSpy deletions(&View(), &IView::signalDeleteCase);
    const ScopedModalHandler answer = AnswerBoxes([](const QMessageBox&) { return int(QMessageBox::No); });

    Form().pushButtonDeleteCase->click();

    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_EQ(boxes[0].icon, QMessageBox::Question);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Delete Case Confirmation"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("Do you really want to delete the case?"));
    EXPECT_EQ(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(boxes[0].parent, &window.Window());
    EXPECT_EQ(deletions.count(), 0);
    // Compares with the list emptied in SetUp, so a refused deletion must not reach the controller
    // at all.
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_TRUE(QFile::exists(Controller().caseFile));
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), page);
}

TEST_F(ViewKrboxCaseTest, DeletingAnsweredYesCleansUpBehindTheWaitDialogAndAsksForTheWelcomePage)
{
    // Actions off, another page and a title with the case's path: each start value differs from
    // the expected end, so the checks below show a real change.
    View().DisableActions();
    Form().stackedMainPage->setCurrentIndex(3);
    window.Window().SetTitleFromPath(Controller().caseFile);
    WatchWaitDialog(&FakeKrboxController::signalCaseDeleteStart);
    // Starts as true, so the test also fails if the deletion does not report that it is done. This
    // slot runs after the view's own, which has to have closed the dialog by then.
    bool waitDialogShownAfterDone = true;
    QObject::connect(&Controller(), &FakeKrboxController::signalCaseDeleteDone,
        [&](std::shared_ptr<QDialog>& dialog) { waitDialogShownAfterDone = dialog && dialog->isVisible(); });
    const ScopedModalHandler answer = AnswerBoxes([](const QMessageBox&) { return int(QMessageBox::Yes); });

    Form().pushButtonDeleteCase->click();

    EXPECT_EQ(boxes.size(), 1U);
    // The order matters: the welcome page is asked for after the deletion.
    EXPECT_EQ(Calls(), (QStringList { "controller slotDeleteCase", "controller slotShowWelcomePage" }));
    EXPECT_FALSE(QFile::exists(Controller().caseFile));
    EXPECT_TRUE(waitDialog.shown);
    EXPECT_EQ(waitDialog.text, QStringLiteral("Please, wait while cleaning up the case..."));
    EXPECT_TRUE(waitDialog.progressHidden);
    // Unlike the copy's dialog, this one blocks the main window while the case is being removed.
    EXPECT_EQ(waitDialog.modality, Qt::WindowModal);
    EXPECT_FALSE(waitDialogShownAfterDone);
    // The actions of a case with new data are back (the welcome answer enables those of no case only), and the
    // welcome page is up.
    EXPECT_TRUE(Form().pushButtonBackToWelcomeViewPage->isEnabled());
    EXPECT_TRUE(Form().pushButtonStartAcquisition_VKRBOX->isEnabled());
    EXPECT_FALSE(Form().pushButtonSaveCase->isHidden());
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), 0);
    EXPECT_EQ(window.Window().windowTitle(), QStringLiteral("Halvorn KR Box"));
}

TEST_F(ViewKrboxCaseTest, AFailedDeletionClosesTheWaitDialogBeforeTheCleanupError)
{
    // With the file already gone, the controller's deletion has nothing to remove and fails.
    ASSERT_TRUE(QFile::remove(Controller().caseFile));
    window.Window().SetTitleFromPath(Controller().caseFile);
    const ScopedModalHandler answer = AnswerBoxes([](const QMessageBox&) { return int(QMessageBox::Yes); });

    View().slotDeleteCaseClicked();

    // The first box is the confirmation, the second the error. The handler answers Yes to both.
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[1].icon, QMessageBox::Information);
    EXPECT_EQ(boxes[1].title, QStringLiteral("Case clean up"));
    EXPECT_EQ(boxes[1].text, QStringLiteral("An error occurred while trying to clean up the case."));
    EXPECT_EQ(boxes[1].buttons, QMessageBox::Ok);
    EXPECT_EQ(boxes[1].parent, &window.Window());
    EXPECT_FALSE(boxes[1].waitDialogShown);
    EXPECT_EQ(Calls(), (QStringList { "controller slotDeleteCase", "controller slotShowWelcomePage" }));
    EXPECT_EQ(window.Window().windowTitle(), QStringLiteral("Halvorn KR Box")) << "the case is closed all the same";
}

} // namespace
