// The view's free-space rule, and the scripted view and main window that other tests rely on.

#include "tests/mvc/support/ScriptedView.h"
#include "pluginmanager/contract/PreAcquisitionQuestion.h"
#include "tests/mvc/support/FakeMainWindow.h"
#include "tests/mvc/support/GuiApplication.h"
#include "tests/support/TempFolder.h"
#include "widgets/CustomMessageBox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTest>

#include <functional>

#include <sys/statvfs.h>

// The expected answer is worked out from the same disk the view asks, so the test holds on any
// machine with more than the margin free.
TEST(ViewTest, FreeSpaceCountsTheMarginBesideTheEstimate)
{
    TempFolder folder;
    struct statvfs status { };
    ASSERT_EQ(statvfs(folder.FileUtf8("").c_str(), &status), 0);
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // bytes are 4096000 bytes free. Both are widened first so that the product is taken in 64
    // bits.
    const qint64 freeBytes = static_cast<qint64>(status.f_bavail) * static_cast<qint64>(status.f_frsize);
    const QString casePath = folder.File("Case 1.kr");
    const qint64 margin = ModelViewController::IView::FreeSpaceMargin;

    EXPECT_TRUE(ModelViewController::IView::HasEnoughFreeSpace(0, casePath));
    EXPECT_TRUE(ModelViewController::IView::HasEnoughFreeSpace(-5, casePath));
    // Another process may use the disk meanwhile; a gigabyte on either side is far beyond that.
    EXPECT_TRUE(ModelViewController::IView::HasEnoughFreeSpace(freeBytes - margin - (1LL << 30), casePath));
    EXPECT_FALSE(ModelViewController::IView::HasEnoughFreeSpace(freeBytes - margin + (1LL << 30), casePath));
    // Adding the margin to this estimate would overflow, and a sum wrapped round to a negative
    // number would seem to fit.
    EXPECT_FALSE(ModelViewController::IView::HasEnoughFreeSpace(INT64_MAX, casePath));
    // A disk that cannot be asked does not stop the acquisition.
    EXPECT_TRUE(ModelViewController::IView::HasEnoughFreeSpace(INT64_MAX, "/no/such/folder/Case 1.kr"));
}

// One scripted answer serves one call. The first call takes the 0; the second finds none left and
// asks the disk, where 10 bytes fit; the third asks for more than any disk has. The initial -1 is
// no valid answer, so it shows that the call wrote one.
TEST(ScriptedViewTest, FreeSpaceIsScriptedOrAskedOfTheDisk)
{
    TempFolder folder;
    ScriptedView view;
    view.AnswerFreeSpace(0);
    int answer = -1;
    view.slotCheckFreeSpace(10, folder.File("Case 1.kr"), answer);
    EXPECT_EQ(answer, 0);
    view.slotCheckFreeSpace(10, folder.File("Case 1.kr"), answer);
    EXPECT_EQ(answer, 1);
    view.slotCheckFreeSpace(INT64_MAX, folder.File("Case 1.kr"), answer);
    EXPECT_EQ(answer, 0);
    const QString casePath = folder.File("Case 1.kr");
    EXPECT_EQ(view.Calls(),
        (QStringList { "free 10 " + casePath, "free 10 " + casePath, QStringLiteral("free %1 ").arg(INT64_MAX) + casePath }));
}

TEST(ScriptedViewTest, EveryPreAcquisitionQuestionGetsItsAnswer)
{
    // The answers start at 7, which is neither ticked nor unticked, so a byte the view failed to
    // write would show.
    PluginManager::PreAcquisitionQuestion questions[] = {
        { u"Option.Deleted", PluginManager::QuestionOptional, 7, nullptr },
        { u"Option.Media", PluginManager::QuestionRequired, 7, nullptr },
        { u"Option.Untouched", PluginManager::QuestionOptional, 7, nullptr },
    };
    ScriptedView view;
    bool accept = false;
    // Accepts the dialog with states for the first two questions only; the third is left to the
    // view's default.
    view.AnswerOptions({ true, { Qt::Unchecked, Qt::Checked } });
    view.slotShowPreAcquisitionOptionsDialog("Title", "Description", questions, 3, &accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(questions[0].answer, 0);
    EXPECT_EQ(questions[1].answer, 1);
    // Every box starts unticked, whatever its record says.
    EXPECT_EQ(questions[2].answer, 0);

    // Closed without a scripted answer: not accepted, yet every answer byte is written.
    questions[1].answer = 7;
    view.slotShowPreAcquisitionOptionsDialog("Title", "Description", questions, 3, &accept);
    EXPECT_FALSE(accept);
    EXPECT_EQ(questions[1].answer, 0);
    EXPECT_EQ(view.Calls(), (QStringList { "options Title|Description|3", "options Title|Description|3" }));
}

TEST(ScriptedViewTest, EverySlotCallIsNotedWithItsArguments)
{
    GuiApplication();
    ScriptedView view;
    Model::BookmarkData bookmark;
    bookmark.name = QStringLiteral("Call");
    ModelViewController::GridModel grid;
    grid.name = QStringLiteral("Calls");
    grid.gridId = 12;
    // Each call is paired with the line it should leave. The calls run in order and the whole log
    // is compared once, so a missing, extra or misplaced line shows too. Default arguments are
    // noted as well, like the 1 after slotShowMessage's text.
    const struct {
        std::function<void()> call;
        QString line;
    } cases[] = {
        { [&] { view.slotOnCaseIsEmpty(); }, "slotOnCaseIsEmpty" },
        { [&] { view.slotOnProgress(50, "half", "topic", ""); }, "slotOnProgress 50|half|topic|" },
        { [&] { view.slotOnProgress(7); }, "slotOnProgress 7" },
        { [&] { view.slotShowMessage("Caption", "Text"); }, "slotShowMessage Caption|Text|1" },
        { [&] { view.slotViewShowWelcome(ModelViewController::CaseOpen); }, "slotViewShowWelcome 2" },
        { [&] { view.slotViewProperties(nullptr); }, "slotViewProperties null" },
        { [&] {
             // The second grid is a default one: its name is empty and its id -1, which gives
             // "#-1".
             view.slotGridModelsChanged({ grid, {} });
         },
            "slotGridModelsChanged Calls#12,#-1" },
        { [&] { view.slotBookmarksLoaded({ bookmark }); }, "slotBookmarksLoaded Call" },
        { [&] {
             // The sizes are noted in the order of their keys, so CITY comes before ZIP though it
             // was given second.
             view.slotOnShowCaseInfo({}, { { "ZIP", 10 }, { "CITY", 60 } });
         },
            "slotOnShowCaseInfo |CITY=60,ZIP=10" },
        { [&] {
             view.slotPropertiesLoaded({ { { "IMEI", "35" } }, { { "Model", "X" } } });
         },
            "slotPropertiesLoaded IMEI=35;Model=X" },
        { [&] { view.slotGraphicsModelsChanged(0, 3, 9, QPixmap(4, 2), "a.jpg", 6); },
            "slotGraphicsModelsChanged 0|3|9|4x2|a.jpg|6" },
        { [&] { view.ClearGridTabs(); }, "ClearGridTabs" },
    };
    QStringList expected;
    for (const auto& c : cases) {
        c.call();
        expected.append(c.line);
    }
    EXPECT_EQ(view.Calls(), expected);
    EXPECT_TRUE(view.AllCallsOnOwnThread());
}

// Follows the save through three clicks: one where a drive turns up, one where the box closes
// first, and one without a script.
TEST(ScriptedViewTest, SavingToADriveFollowsTheScript)
{
    GuiApplication();
    ScriptedView view;
    QStringList emitted;
    // As the controller waits: the events go on until the box has finished or a drive turned up.
    QObject::connect(&view, &ScriptedView::signalWaitFlashDrive, [&](std::shared_ptr<CustomMessageBox>& box, QFileInfo& drive) {
        emitted.append("wait");
        // Clicks again while the first click is still waiting. If that started a second save, this
        // handler would be entered again and "wait" would be noted twice in a row before the save.
        view.slotSaveCaseClicked();
        // True as soon as the box is hidden, false after 100 ms with the box still open. Only then
        // is the drive filled in, which leads to signalSaveCase.
        const bool closed = QTest::qWaitFor([&] { return !box->isVisible(); }, 100);
        if (!closed)
            drive.setFile(QStringLiteral("/media/examiner/USB"));
    });
    QObject::connect(
        &view, &ScriptedView::signalSaveCase, [&](const QFileInfo& drive) { emitted.append("save " + drive.filePath()); });
    QObject::connect(&view, &ScriptedView::signalDeleteCase, [&] { emitted.append("delete"); });

    // True keeps the box open until the drive is found; false closes it, so the second click saves
    // nothing.
    view.AnswerDriveWait(true);
    view.AnswerDriveWait(false);
    view.slotSaveCaseClicked();
    view.slotSaveCaseClicked();
    // Without a script the examiner closes the waiting box.
    view.slotSaveCaseClicked();
    view.slotOnDeleteCase();

    // The save asked during each wait returned at once.
    EXPECT_EQ(emitted, (QStringList { "wait", "save /media/examiner/USB", "wait", "wait", "delete" }));
    // Three clicks by the test and one during each of their waits.
    EXPECT_EQ(view.Calls().count("slotSaveCaseClicked"), 6);
    EXPECT_EQ(view.Calls().last(), "slotOnDeleteCase");
}

TEST(ScriptedViewTest, SettingsAreThoseOfTheTestProcess)
{
    TempFolder folder;
    ScriptedView view;
    view.GetSettings()->SetCasesFolder(folder.File("Cases"));
    // A default QSettings opens the store of the running application, so it sees what the view's
    // settings have just written.
    const QSettings store;
    EXPECT_EQ(store.value("CASES_FOLDER").toString(), folder.File("Cases"));
    // Guards the settings of whoever runs the tests: the store must not lie in that user's own
    // configuration folder.
    EXPECT_FALSE(store.fileName().startsWith(QDir::homePath() + "/.config/")) << store.fileName().toStdString();
}

TEST(FakeMainWindowTest, ReleasesAreCountedThroughTheWidgetPointer)
{
    GuiApplication();
    FakeMainWindow window;
    // Held as a plain QWidget pointer, so that the interface has to be found from the object's
    // real type at run time. The cast gives null if the window does not implement it.
    QWidget* mainWindow = &window;
    auto* services = dynamic_cast<ModelViewController::IMainWindowServices*>(mainWindow);
    ASSERT_NE(services, nullptr);
    services->ReleaseInstanceLocks();
    services->ReleaseInstanceLocks();
    // Two calls give 2, so repeated releases are counted and not merged into one.
    EXPECT_EQ(window.Releases(), 2);
}
