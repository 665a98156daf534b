// The hand-over of the open case to Korvath: its installation folder from the system's settings, the notices and
// the question on the way, and the start of a recording stand-in for Korvath's program.

#include "tests/mvc/support/ControllerCaseFixture.h"
#include "tests/mvc/support/KorvathInstallation.h"
#include "tests/support/ChildState.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <deque>
#include <optional>

namespace {

using ModelViewController::MVC_Controller;

constexpr int WaitMs = 30000;

// The entries expected in Examiner's record of what was shown, each with the box's title and text.
const QString NotFound = QStringLiteral("box Workspace.ExportToKorvath.Title|Workspace.ExportToKorvath.ErrorNotFoundKR");
const QString SaveFirst = QStringLiteral("box Workspace.ExportToKorvath.Title|Workspace.ExportToKorvath.SaveTheCase.Text");
const QString Launch = QStringLiteral("box Workspace.ExportToKorvath.Title|Workspace.ExportToKorvath.LaunchKRQuestion");

// What a row needs open before the hand-over is asked for; the number of the value also goes into
// the case's file name.
enum class CaseState { None, Opened, NewData };

class ControllerKorvathTest : public ControllerCaseFixture {
protected:
    void TearDown() override
    {
        // Removed so that a later test does not find this test's installation; where no file
        // exists, remove only returns false.
        QFile::remove(KorvathInstallationFile());
        ControllerCaseFixture::TearDown();
    }

    // For None nothing is opened, so the caller must have closed the previous case first.
    void OpenIn(CaseState state, const QString& name)
    {
        if (state == CaseState::Opened)
            Open(NewCase(name, true));
        else if (state == CaseState::NewData)
            OpenWithNewData(name);
    }
};

// Runs one table of obstacles through the same request. Each row sets the installation, brings the
// case into its state, answers the boxes and compares what was shown; no row may release the locks
// or ask for the close.
TEST_F(ControllerKorvathTest, WhatStopsTheHandOverIsShownOrLoggedAndReleasesNothing)
{
    const QString installed = folder_.File(QStringLiteral("korvath"));
    RecordingKorvath(installed);
    const QString empty = folder_.File(QStringLiteral("no-program"));
    ASSERT_TRUE(QDir().mkpath(empty));
    const QString notExecutable = folder_.File(QStringLiteral("not-executable"));
    ASSERT_TRUE(QDir().mkpath(notExecutable));
    // Created without the execute permission, so the program is there by name but cannot be run.
    QFile text(notExecutable + QStringLiteral("/Korvath.exe"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();

    struct Row {
        const char* name;
        // Without a value there is no installation at all, while an empty QString is an
        // installation whose path is empty.
        std::optional<QString> path;
        CaseState state;
        std::deque<Reply> replies;
        QStringList shown;
    };
    // In the order that opens the fewest cases.
    const Row rows[] = {
        { "no installation", std::nullopt, CaseState::Opened, { Pressed(QMessageBox::Ok) }, { NotFound } },
        { "empty path", QString(), CaseState::Opened, { Pressed(QMessageBox::Ok) }, { NotFound } },
        { "no program in the folder", empty, CaseState::Opened, { Pressed(QMessageBox::Ok) }, { NotFound } },
        { "a program that cannot run", notExecutable, CaseState::Opened, { Pressed(QMessageBox::Ok) }, { NotFound } },
        { "launch question No", installed, CaseState::Opened, { Pressed(QMessageBox::No) }, { Launch } },
        { "new data in the case", installed, CaseState::NewData, { Pressed(QMessageBox::Ok) }, { SaveFirst } },
        // Only logged: "Invalid model state".
        { "no case open", installed, CaseState::None, {}, {} },
    };
    // Empty at first, so the first row differs from it and opens its case. The five Opened rows
    // then share that case, and the seven rows open only two cases.
    std::optional<CaseState> open;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InstallKorvath(row.path);
        if (open != row.state) {
            controller_->CloseCase();
            // The number keeps the files apart: Opened gives case-1.kr and NewData gives
            // case-2.kr.
            OpenIn(row.state, QStringLiteral("case-%1.kr").arg(static_cast<int>(row.state)));
            open = row.state;
        }
        // Made after the case was closed and opened, so only signals from the hand-over itself are
        // counted.
        QSignalSpy closing(controller_.get(), &MVC_Controller::signalOnClose);
        {
            Examiner examiner(row.replies);
            emit view_.signalExportCaseToKorvath();
            // Read as soon as emit returns, so the hand-over has to run inside the emit, boxes
            // included.
            EXPECT_EQ(Joined(examiner.shown), Joined(row.shown));
        }
        EXPECT_EQ(window_->Releases(), 0);
        EXPECT_EQ(closing.size(), 0);
    }
    const std::vector<std::string> log = LogMessages();
    // The log covers all rows, so exactly one line means that only the row without a case got this
    // far.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Invalid model state"), 1);
    // A program started on the way would run still or have written its first line by now.
    EXPECT_FALSE(ChildrenLeft());
    EXPECT_FALSE(QFile::exists(installed + QStringLiteral("/starts.txt")));
}

// Goes through the whole hand-over twice, with the folder given without and then with a slash at
// its end. The spaces in the folder and file names would show a path that was split on its way to
// the program.
TEST_F(ControllerKorvathTest, YesStartsKorvathWithTheCaseInItsFolderReleasesTheLocksOnceAndCloses)
{
    const QString installed = folder_.File(QStringLiteral("Korvath Folder"));
    const QString record = RecordingKorvath(installed);
    int number = 0;
    for (const QString& path : { installed, installed + '/' }) {
        SCOPED_TRACE(path.toStdString());
        InstallKorvath(path);
        const QString source = NewCase(QStringLiteral("handed over %1.kr").arg(++number), true);
        Open(source);
        // The record of the first round would otherwise end the second round's wait at once.
        QFile::remove(record);
        QSignalSpy closing(controller_.get(), &MVC_Controller::signalOnClose);
        // The window and its count outlast a round, so the second round expects a rise from 1 to
        // 2, not a total of 1.
        const int released = window_->Releases();
        {
            Examiner examiner({ Pressed(QMessageBox::Yes) });
            emit view_.signalExportCaseToKorvath();
            EXPECT_EQ(Joined(examiner.shown), Joined(QStringList { Launch }));
        }
        EXPECT_EQ(window_->Releases(), released + 1);
        EXPECT_EQ(closing.size(), 1);
        // The started program runs as a process of its own and writes its record some time after
        // the emit has returned.
        ASSERT_TRUE(QTest::qWaitFor([&record] { return QFile::exists(record); }, WaitMs));
        // The folder is expected without the final slash in both rounds, though the second
        // installs it with one.
        EXPECT_EQ(ReadAll(record), QStringLiteral("1\n%1\n%2\n").arg(source, installed));
        controller_->CloseCase();
    }
}

TEST_F(ControllerKorvathTest, AFailedStartAfterYesIsLoggedAndClosesAsAHandOverDoes)
{
    // Executable, but no program the system can start.
    const QString installed = folder_.File(QStringLiteral("broken"));
    ASSERT_TRUE(QDir().mkpath(installed));
    QFile program(installed + QStringLiteral("/Korvath.exe"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("not a program\n");
    program.close();
    // With this permission the file passes the check that stops the program that cannot run in the
    // table above, so the question appears and only the start itself fails.
    ASSERT_TRUE(program.setPermissions(program.permissions() | QFileDevice::ExeOwner));
    InstallKorvath(installed);
    Open(NewCase(QStringLiteral("not handed over.kr"), true));
    QSignalSpy closing(controller_.get(), &MVC_Controller::signalOnClose);
    {
        Examiner examiner({ Pressed(QMessageBox::Yes) });
        emit view_.signalExportCaseToKorvath();
        // The launch question is the only box: the failed start is told in the log alone.
        EXPECT_EQ(Joined(examiner.shown), Joined(QStringList { Launch }));
    }
    const std::vector<std::string> log = LogMessages();
    EXPECT_EQ(std::count(log.begin(), log.end(), "KR was not launched"), 1);
    // The locks are gone: a program that went on would run beside a second instance.
    EXPECT_EQ(window_->Releases(), 1);
    // The close is asked for once, just as after a start that succeeds.
    EXPECT_EQ(closing.size(), 1);
}

} // namespace
