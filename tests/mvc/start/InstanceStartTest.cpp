// The single-instance checks and the restart wait; each row runs the program start in a child process of its own.
#include "mainwindow/VelmoraKR.h"
#include "mvc/start/EditionParameters.h"
#include "platform/tracing/Tracer.h"
#include "tests/mvc/start/StartRun.h"
#include "tests/support/LogReader.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct InstanceRow {
    const char* name;
    bool alreadyRunning;
    bool otherToolRunning;
    bool restart;
    bool blockedBox; // the box that asks to close the other tool
    bool goesOn; // the window is made and shown
    bool logStarted; // the log "GUI" starts afresh; otherwise it stays the running instance's, byte for byte
};

QByteArray FileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteFileBytes(const std::string& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(ProgramStartInstanceTest, RefusesWaitsOrGoesOnAsTheAnswersSay)
{
    // Neither running nor another tool, with or without "restart": the argument table's first rows.
    const InstanceRow rows[] = {
        { "another tool alone", false, true, false, true, false, false },
        { "another tool alone, restart", false, true, true, true, false, false },
        { "running", true, false, false, false, false, false },
        { "running beside another tool", true, true, false, false, false, false },
        { "running, restart", true, false, true, false, true, true },
        { "running beside another tool, restart", true, true, true, false, true, true },
    };
    // What the running instance has written so far: its log and the part its log rotated into.
    const std::string logPath = Tracer::GetLogFilePath("GUI.log");
    const std::string partPath = Tracer::GetLogFilePath("GUI_part1.log");
    const QByteArray runningLog("the running instance's lines");
    const QByteArray runningPart("the running instance's older lines");
    const QStringList blockedBox { QStringLiteral(
        "CustomMessageBox | Velmora Korvath | Another Halvorn tool is running. Please close it first and "
        "start the program again. | icon %1 | buttons %2 | no parent")
                                       .arg(QMessageBox::Information)
                                       .arg(QMessageBox::Ok) };
    for (const InstanceRow& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFileBytes(logPath, runningLog);
        WriteFileBytes(partPath, runningPart);
        StartRun run;
        run.seams.isAlreadyRunning = [&run, &row] {
            run.Note("running asked");
            return row.alreadyRunning;
        };
        run.seams.isOtherToolRunning = [&run, &row] {
            run.Note("other tool asked");
            return row.otherToolRunning;
        };

        EXPECT_EQ(run.Run(row.restart ? QStringList { "restart" } : QStringList()), 0);

        EXPECT_EQ(run.Notes().mid(0, 2), (QStringList { "running asked", "other tool asked" }));
        EXPECT_EQ(run.Dialogs(), row.blockedBox ? blockedBox : QStringList());
        EXPECT_EQ(run.Saw("controller"), row.goesOn);
        EXPECT_EQ(run.Saw("after shown"), row.goesOn);
        if (row.logStarted) {
            const std::vector<std::string> messages = ReadLogMessages(logPath);
            EXPECT_NE(std::find(messages.begin(), messages.end(), "GUI Version: 3.5.0.0"), messages.end());
            EXPECT_FALSE(QFile::exists(QString::fromStdString(partPath)));
        } else {
            EXPECT_EQ(FileBytes(logPath), runningLog);
            EXPECT_EQ(FileBytes(partPath), runningPart);
        }
    }
    std::remove(partPath.c_str());
}

// A previous instance: a child process that holds the single-instance lock until its time is up or its pipe closes.
class PreviousInstance {
public:
    PreviousInstance(const QString& lockPath, std::chrono::milliseconds holdFor)
    {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(end_), 0);
        const QByteArray path = QFile::encodeName(lockPath);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(end_[1]);
            const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT, 0600);
            if (descriptor < 0 || ::flock(descriptor, LOCK_EX) != 0)
                ::_exit(2);
            const char held = 'h';
            if (::write(ready[1], &held, 1) != 1)
                ::_exit(3);
            // Until the time is up or the test closes the pipe.
            struct timeval timeout { };
            timeout.tv_sec = holdFor.count() / 1000;
            timeout.tv_usec = (holdFor.count() % 1000) * 1000;
            fd_set input;
            FD_ZERO(&input);
            FD_SET(end_[0], &input);
            ::select(end_[0] + 1, &input, nullptr, nullptr, &timeout);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(end_[0]);
        char held = 0;
        EXPECT_EQ(::read(ready[0], &held, 1), 1) << "the previous instance did not take the lock";
        ::close(ready[0]);
    }

    ~PreviousInstance()
    {
        ::close(end_[1]);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_ = -1;
    int end_[2] = { -1, -1 };
};

TEST(ProgramStartRestartTest, GoesOnHoldingTheLockOnceThePreviousInstanceLetsGoWithinTheTime)
{
    StartRun run;
    run.seams.restartTimeout = std::chrono::milliseconds(20000);
    const PreviousInstance previous(StartRun::SingleInstanceLockPath(), std::chrono::milliseconds(400));
    QElapsedTimer started;
    started.start();

    EXPECT_EQ(run.Run({ "restart" }), 0);

    EXPECT_TRUE(run.Saw("after shown"));
    EXPECT_GE(started.elapsed(), 400);
    EXPECT_TRUE(run.LockHeldAtEnd());
}

TEST(ProgramStartRestartTest, EndsWithoutAWindowWhenThePreviousInstanceHoldsOnPastTheTime)
{
    StartRun run;
    run.seams.restartTimeout = std::chrono::milliseconds(300);
    const PreviousInstance previous(StartRun::SingleInstanceLockPath(), std::chrono::milliseconds(60000));
    QElapsedTimer started;
    started.start();

    EXPECT_EQ(run.Run({ "restart" }), 0);

    EXPECT_GE(started.elapsed(), 300);
    EXPECT_TRUE(run.Events().empty());
    EXPECT_TRUE(run.Dialogs().isEmpty());
}

// One edition runs at a time for each user: every edition takes the same single-instance lock, so that another
// edition started while one runs ends as a second start of the same edition does, without a box or a window.
TEST(ProgramStartInstanceTest, AnotherEditionStartedWhileOneRunsEndsWithoutAWord)
{
    for (const int edition : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(edition);
        StartRun run;
        run.parameters = VKRNamespace::EditionParametersOf(edition);
        run.seams.isAlreadyRunning = &VelmoraKR::IsAlreadyRunning;
        run.seams.isOtherToolRunning = &VelmoraKR::IsOtherToolRunning;
        // The running edition: whichever it is, it holds this lock.
        const PreviousInstance running(StartRun::SingleInstanceLockPath(), std::chrono::milliseconds(60000));

        EXPECT_EQ(run.Run(), 0);

        EXPECT_TRUE(run.Events().empty());
        EXPECT_TRUE(run.Dialogs().isEmpty());
    }
}

} // namespace
