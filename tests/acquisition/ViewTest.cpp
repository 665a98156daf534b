// The view's free-space rule, and the scripted view's answers that other tests rely on.

#include "tests/acquisition/support/ScriptedView.h"
#include "pluginmanager/contract/PreAcquisitionQuestion.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

TEST(ViewTest, FreeSpaceCountsTheMarginBesideTheEstimate)
{
    TempFolder folder;
    struct statvfs status { };
    ASSERT_EQ(statvfs(folder.FileUtf8("").c_str(), &status), 0);
    const qint64 freeBytes = static_cast<qint64>(status.f_bavail) * static_cast<qint64>(status.f_frsize);
    const QString casePath = folder.File("Case 1.kr");
    const qint64 margin = ModelViewController::IView::FreeSpaceMargin;

    EXPECT_TRUE(ModelViewController::IView::HasEnoughFreeSpace(0, casePath));
    EXPECT_TRUE(ModelViewController::IView::HasEnoughFreeSpace(-5, casePath));
    // Another process may use the disk meanwhile; a gigabyte on either side is far beyond that.
    EXPECT_TRUE(ModelViewController::IView::HasEnoughFreeSpace(freeBytes - margin - (1LL << 30), casePath));
    EXPECT_FALSE(ModelViewController::IView::HasEnoughFreeSpace(freeBytes - margin + (1LL << 30), casePath));
    EXPECT_FALSE(ModelViewController::IView::HasEnoughFreeSpace(INT64_MAX, casePath));
    // A disk that cannot be asked does not stop the acquisition.
    EXPECT_TRUE(ModelViewController::IView::HasEnoughFreeSpace(INT64_MAX, "/no/such/folder/Case 1.kr"));
}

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
    PluginManager::PreAcquisitionQuestion questions[] = {
        { u"Option.Deleted", PluginManager::QuestionChecked, 7, nullptr },
        { u"Option.Media", PluginManager::QuestionUnchecked, 7, nullptr },
        { u"Option.Untouched", PluginManager::QuestionChecked, 7, nullptr },
    };
    ScriptedView view;
    bool accept = false;
    view.AnswerOptions({ true, { PluginManager::QuestionUnchecked, PluginManager::QuestionChecked } });
    view.slotShowPreAcquisitionOptionsDialog("Title", "Description", questions, 3, &accept);
    EXPECT_TRUE(accept);
    EXPECT_EQ(questions[0].answer, 0);
    EXPECT_EQ(questions[1].answer, 1);
    EXPECT_EQ(questions[2].answer, 1);

    // Closed without a scripted answer: not accepted, yet every answer byte is written.
    questions[1].answer = 7;
    view.slotShowPreAcquisitionOptionsDialog("Title", "Description", questions, 3, &accept);
    EXPECT_FALSE(accept);
    EXPECT_EQ(questions[0].answer, 1);
    EXPECT_EQ(questions[1].answer, 0);
    EXPECT_EQ(view.Calls(), (QStringList { "options Title|Description|3", "options Title|Description|3" }));
}
