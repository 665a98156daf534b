/*
 * Checks the surroundings the widget tests run in: home and the standard folders must lie in a
 * temporary place, and the shared application object must be able to carry widgets.
 */
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>

namespace {

TEST(WidgetTestMainTest, HomeAndXdgFoldersAreATemporaryFolderOfTheProcess)
{
    const QString home = QString::fromLocal8Bit(std::getenv("HOME"));
    EXPECT_EQ(QDir::homePath(), home);
    EXPECT_TRUE(home.startsWith(QDir::tempPath())) << home.toStdString();
    for (const auto location : { QStandardPaths::ConfigLocation, QStandardPaths::GenericDataLocation,
             QStandardPaths::GenericCacheLocation, QStandardPaths::RuntimeLocation }) {
        const QString path = QStandardPaths::writableLocation(location);
        // The slash matters: without it a sibling such as /tmp/ab would pass for a folder inside
        // /tmp/a.
        EXPECT_TRUE(path.startsWith(home + '/')) << path.toStdString();
    }
    const QFileInfo runtime(QString::fromLocal8Bit(std::getenv("XDG_RUNTIME_DIR")));
    EXPECT_TRUE(runtime.isDir());
    // Mode 0700: the owner's alone.
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions others
        = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(runtime.permissions() & owner, owner);
    // No permission at all may remain for group and others.
    EXPECT_EQ(runtime.permissions() & others, QFile::Permissions());
}

TEST(WidgetTestMainTest, TestApplicationIsTheWidgetApplication)
{
    // The cast gives null for a plain QCoreApplication, which can't show widgets.
    EXPECT_NE(qobject_cast<QApplication*>(&TestApplication()), nullptr);
}

} // namespace
