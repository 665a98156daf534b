// The view's free-space rule.

#include "acquisition/IView.h"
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
