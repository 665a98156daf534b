// The programs that the program starts, while a case is open: each holds nothing of this process beyond its
// standard descriptors (not the case, not the engine's lock files, not the log), so that the case closes read-only
// while the program still runs and opens again.
#include "model/DatabaseModel.h"
#include "mvc/DesktopEntries.h"
#include "mvc/DesktopEntryLaunch.h"
#include "mvc/MVC_Controller.h"
#include "platform/launch/ChildProcess.h"
#include "pluginmanager/DocumentOpener.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/ChildProbe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>
#include <functional>

namespace {

using ModelViewController::DesktopApplication;

const QStringList StandardDescriptors { "0", "1", "2" };

// The controller's start of Korvath, without a controller.
struct KorvathStart : ModelViewController::MVC_Controller {
    using MVC_Controller::StartKorvath;
};
constexpr int ProductId = 9;
// Generous: a sanitised program on a busy machine; the wait ends as soon as the program does.
constexpr int ProgramTimeoutMs = 60000;

// Puts a folder first in PATH while it lives.
class PathFirst {
public:
    explicit PathFirst(const QString& folder)
        : previous_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        ::setenv("PATH", (folder.toStdString() + ":" + previous_).c_str(), 1);
    }
    ~PathFirst() { ::setenv("PATH", previous_.c_str(), 1); }
    PathFirst(const PathFirst&) = delete;
    PathFirst& operator=(const PathFirst&) = delete;

private:
    std::string previous_;
};

class ChildLaunchTest : public CaseFixture {
protected:
    // A case at rest, read-only as the program leaves it.
    QString CaseAtRest()
    {
        const QString path = CasePath();
        CreateOpenCase(path)->Close();
        EXPECT_EQ(ReadOnlyFlag(path), 1);
        return path;
    }
};

TEST_F(ChildLaunchTest, AProgramStartedWhileACaseIsOpenHoldsNoneOfItsFilesAndTheCaseClosesAtRestBesideIt)
{
    const QString path = CaseAtRest();
    const struct {
        const char* name;
        const char* program; // the probe's name
        std::function<bool(const QString& probe, const QString& casePath)> start;
    } launchers[] = {
        { "Open With's desktop entry", "probe",
            [](const QString& probe, const QString& casePath) {
                return ModelViewController::StartApplicationDetached(
                    DesktopApplication { "probe.desktop", "Probe", "\"" + probe + "\" %f", {}, {} }, casePath);
            } },
        { "the desktop's default application", "xdg-open",
            [](const QString& probe, const QString& casePath) {
                const PathFirst path(QFileInfo(probe).path());
                return DesktopDocumentOpener().Open(casePath);
            } },
        { "Korvath", "Korvath.exe",
            [](const QString& probe, const QString& casePath) { return KorvathStart::StartKorvath(probe, casePath); } },
        // Its installation's "Path" may be relative to the program's folder; Korvath starts in its own folder.
        { "Korvath from a relative path", "Korvath.exe",
            [](const QString& probe, const QString& casePath) {
                const QString previous = QDir::currentPath();
                QDir::setCurrent(QFileInfo(probe).path() + QStringLiteral("/.."));
                const bool started = KorvathStart::StartKorvath(QDir::current().relativeFilePath(probe), casePath);
                QDir::setCurrent(previous);
                return started;
            } },
        { "the updater", "updater",
            [](const QString& probe, const QString& casePath) { return Platform::StartDetached(probe, { casePath }) > 0; } },
    };
    for (const auto& launcher : launchers) {
        SCOPED_TRACE(launcher.name);
        const TempFolder folder;
        ChildProbe probe(folder.Path(), true, QString::fromLatin1(launcher.program));
        Model::DatabaseModel database(nullptr);
        ASSERT_TRUE(database.Open(path, ProductId));

        ASSERT_TRUE(launcher.start(probe.Program(), path));
        ASSERT_TRUE(probe.WaitForRecord());
        EXPECT_EQ(probe.FirstArgument(), path);
        EXPECT_EQ(probe.Descriptors(), StandardDescriptors);

        // The program runs on while the case closes and opens again.
        database.Close();
        EXPECT_TRUE(probe.Running());
        EXPECT_EQ(ReadOnlyFlag(path), 1) << "the case was left writable";
        EXPECT_TRUE(database.Open(path, ProductId)) << "the case could not be opened again";
        database.Close();
    }
}

// The crash helper starts from a crashed process, which holds the case open, with only the pipe that tells it when it
// may trace.
TEST_F(ChildLaunchTest, TheCrashHelperHoldsNothingButItsReadyPipe)
{
    const QString path = CaseAtRest();
    const TempFolder folder;
    ChildProbe probe(folder.Path(), false);
    QProcess crashed;
    crashed.setProcessChannelMode(QProcess::ForwardedChannels);
    crashed.start(QStringLiteral(VKR_CRASH_LAUNCH_PROGRAM), { path, StandInLoaderFolder(), probe.Program() });
    ASSERT_TRUE(crashed.waitForFinished(ProgramTimeoutMs));
    ASSERT_EQ(crashed.exitCode(), 0);
    ASSERT_TRUE(probe.WaitForRecord());
    EXPECT_EQ(probe.Descriptors(), StandardDescriptors + QStringList { probe.FirstArgument() });
    EXPECT_EQ(ReadOnlyFlag(path), 1);
}

} // namespace
