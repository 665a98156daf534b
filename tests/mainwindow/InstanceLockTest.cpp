#include "mainwindow/InstanceLock.h"
#include "mainwindow/VelmoraKR.h"
#include "tests/support/Privileges.h"
#include "tests/support/SleepUntil.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThreadState.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <memory>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

const QString SingleInstance = QStringLiteral("69FE736A-5439-4F67-96F0-E91295F0BE38");
const QString SharedTools = QStringLiteral("79D6DE2A-753A-4FBE-951B-9BE72D3500AD");
// No account needs to exist for a file to belong to it.
constexpr uid_t AnotherUser = 65534;
// Generous: each helper is a sanitised program that may start slowly on a busy machine.
constexpr int HelperTimeoutMs = 60000;

// Whether another open file description holds a lock on the file, asked the way a related tool asks.
bool IsLockedElsewhere(const QString& path, int operation = LOCK_EX)
{
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool locked = ::flock(descriptor, operation | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(descriptor);
    return locked;
}

// One run of the helper program, talking line by line.
class Helper {
public:
    explicit Helper(const QStringList& arguments)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(VKR_INSTANCE_LOCK_HELPER), arguments);
        EXPECT_TRUE(process_.waitForStarted(HelperTimeoutMs)) << arguments.join(' ').toStdString();
    }
    ~Helper()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.closeWriteChannel();
            if (!process_.waitForFinished(HelperTimeoutMs))
                process_.kill();
            process_.waitForFinished(HelperTimeoutMs);
        }
    }

    QString ReadLine()
    {
        while (!process_.canReadLine() && process_.waitForReadyRead(HelperTimeoutMs)) { }
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    void Send(const char* line) { process_.write(QByteArray(line) + '\n'); }
    // Ends the helper by closing its input and waits until it has gone.
    void End()
    {
        process_.closeWriteChannel();
        EXPECT_TRUE(process_.waitForFinished(HelperTimeoutMs));
    }
    void Kill()
    {
        process_.kill(); // SIGKILL: no chance to release anything
        EXPECT_TRUE(process_.waitForFinished(HelperTimeoutMs));
    }
    int ExitCode() const { return process_.exitCode(); }
    pid_t ProcessId() const { return static_cast<pid_t>(process_.processId()); }

private:
    QProcess process_;
};

QString Probe(const QString& path)
{
    Helper probe({ QStringLiteral("probe"), path });
    return probe.ReadLine();
}

// Each test in a runtime folder of its own, with the process-wide locks released and the folder forgotten after it.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        savedTemp_ = qgetenv("TMPDIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.Path()));
        InstanceLock::ForgetRuntimeFolder();
        // As an earlier start left it, so that another process may hold a lock there first.
        ASSERT_EQ(::mkdir(QFile::encodeName(InstanceFolder()).constData(), 0700), 0);
    }
    void TearDown() override
    {
        VelmoraKR::ReleaseInstanceMutexes();
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
        if (savedTemp_.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTemp_);
        InstanceLock::ForgetRuntimeFolder();
    }

    QString InstanceFolder() const { return runtime_.File(QStringLiteral("velmorakr-instance")); }
    QString LockFile(const QString& name) const { return InstanceFolder() + '/' + name + QStringLiteral(".lock"); }

    TempFolder runtime_;
    QByteArray savedRuntime_;
    QByteArray savedTemp_;
};

TEST_F(InstanceLockTest, AFirstStartHoldsBothFilesAndLetsRelatedToolsShareTheirs)
{
    EXPECT_FALSE(VelmoraKR::IsAlreadyRunning());
    EXPECT_FALSE(VelmoraKR::IsOtherToolRunning());
    EXPECT_TRUE(IsLockedElsewhere(LockFile(SingleInstance)));
    EXPECT_TRUE(IsLockedElsewhere(LockFile(SharedTools)));
    // A related tool may share its file with this program, but never the single-instance one.
    EXPECT_FALSE(IsLockedElsewhere(LockFile(SharedTools), LOCK_SH));
    EXPECT_TRUE(IsLockedElsewhere(LockFile(SingleInstance), LOCK_SH));
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(LockFile(SingleInstance)).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(VelmoraKR::GetInstanceMutexName(), SingleInstance.toStdWString());
}

TEST_F(InstanceLockTest, AfterTheReleaseAnotherProcessTakesBothFiles)
{
    ASSERT_FALSE(VelmoraKR::IsAlreadyRunning());
    ASSERT_FALSE(VelmoraKR::IsOtherToolRunning());
    EXPECT_EQ(Probe(LockFile(SingleInstance)), QStringLiteral("held"));
    VelmoraKR::ReleaseInstanceMutexes();
    VelmoraKR::ReleaseInstanceMutexes();
    EXPECT_EQ(Probe(LockFile(SingleInstance)), QStringLiteral("free"));
    EXPECT_EQ(Probe(LockFile(SharedTools)), QStringLiteral("free"));
    EXPECT_FALSE(QFileInfo::exists(InstanceFolder() + '/' + SingleInstance + QStringLiteral(".raise")));
}

TEST_F(InstanceLockTest, ALockHeldByAnotherProcessMeansAlreadyRunningUntilThatProcessIsKilled)
{
    Helper holder({ QStringLiteral("hold"), LockFile(SingleInstance), QStringLiteral("ex") });
    ASSERT_EQ(holder.ReadLine(), QStringLiteral("held"));
    EXPECT_TRUE(VelmoraKR::IsAlreadyRunning());
    holder.Kill();
    EXPECT_FALSE(VelmoraKR::IsAlreadyRunning());
    EXPECT_TRUE(IsLockedElsewhere(LockFile(SingleInstance)));
}

TEST_F(InstanceLockTest, ARelatedToolHoldingTheSharedFileMeansAnotherToolRunsAndNothingIsKept)
{
    for (const char* mode : { "sh", "ex" }) {
        Helper tool({ QStringLiteral("hold"), LockFile(SharedTools), QString::fromLatin1(mode) });
        ASSERT_EQ(tool.ReadLine(), QStringLiteral("held")) << mode;
        EXPECT_TRUE(VelmoraKR::IsOtherToolRunning()) << mode;
        tool.End();
        EXPECT_FALSE(IsLockedElsewhere(LockFile(SharedTools))) << mode;
    }
}

TEST_F(InstanceLockTest, AChildStartedAfterTheLocksHoldsNeither)
{
    ASSERT_FALSE(VelmoraKR::IsAlreadyRunning());
    ASSERT_FALSE(VelmoraKR::IsOtherToolRunning());
    Helper child({ QStringLiteral("idle") });
    ASSERT_EQ(child.ReadLine(), QStringLiteral("ready"));
    VelmoraKR::ReleaseInstanceMutexes();
    EXPECT_FALSE(IsLockedElsewhere(LockFile(SingleInstance)));
    EXPECT_FALSE(IsLockedElsewhere(LockFile(SharedTools)));
}

// Without a runtime folder of this user's own, the files lie in a private folder in the temporary folder. Whatever
// another user, or an earlier mistake, left at its name is not used and stays as it was; past every name a fresh
// folder serves, which the next start finds again.
TEST_F(InstanceLockTest, TheFilesLieInAPrivateFolderWhateverWasLeftAtItsName)
{
    const QString name = QStringLiteral("velmorakr-instance-") + QString::number(::geteuid());
    const auto giveAway = [](const QString& path) {
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), AnotherUser, AnotherUser), 0) << path.toStdString();
    };
    const auto makeFolder = [](const QString& path, mode_t mode) {
        ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    };
    const struct {
        const char* situation;
        bool needsRoot; // something belongs to another user
        std::function<void(const QString& base, const QString& elsewhere)> prepare;
        const char* chosen; // the name after the base name: "" for the base, "-XXXXXX" for a fresh folder
    } cases[] = {
        { "nothing there yet", false, [](const QString&, const QString&) {}, "" },
        { "a folder of this user's open to others", false, [&](const QString& base, const QString&) { makeFolder(base, 0755); },
            "-1" },
        { "a link to another folder", false,
            [](const QString& base, const QString& elsewhere) { ASSERT_TRUE(QFile::link(elsewhere, base)); }, "-1" },
        { "a plain file", false,
            [](const QString& base, const QString&) {
                QFile file(base);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            },
            "-1" },
        { "a folder of another user's", true,
            [&](const QString& base, const QString&) {
                makeFolder(base, 0700);
                giveAway(base);
            },
            "-1" },
        { "a runtime folder of another user's", true,
            [&](const QString& base, const QString&) {
                const QString runtime = QFileInfo(base).path() + QStringLiteral("/run");
                makeFolder(runtime, 0700);
                giveAway(runtime);
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
            },
            "" },
        { "every name another user's", true,
            [&](const QString& base, const QString&) {
                for (int number = 0; number <= 100; ++number) {
                    const QString path = number == 0 ? base : base + '-' + QString::number(number);
                    QFile file(path);
                    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                    giveAway(path);
                }
            },
            "-XXXXXX" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.situation);
        if (row.needsRoot && MayBeRefusedPrivileges()) {
            std::cout << "[  SKIPPED ] " << row.situation << ": giving a file to another user needs root\n";
            continue;
        }
        const TempFolder temporary;
        const QString base = temporary.File(name);
        const QString elsewhere = temporary.File(QStringLiteral("elsewhere"));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temporary.Path()));
        InstanceLock::ForgetRuntimeFolder();
        row.prepare(base, elsewhere);
        struct stat before { };
        const bool existed = ::lstat(QFile::encodeName(base).constData(), &before) == 0;

        EXPECT_FALSE(VelmoraKR::IsAlreadyRunning());
        EXPECT_FALSE(VelmoraKR::IsOtherToolRunning());

        const QString folder = InstanceLock::RuntimeFolder();
        if (std::strcmp(row.chosen, "-XXXXXX") == 0) {
            EXPECT_TRUE(QRegularExpression('^' + QRegularExpression::escape(base) + "-[A-Za-z0-9]{6}$").match(folder).hasMatch())
                << folder.toStdString();
        } else {
            EXPECT_EQ(folder, base + QLatin1String(row.chosen));
        }
        struct stat status { };
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &status), 0);
        EXPECT_TRUE(S_ISDIR(status.st_mode));
        EXPECT_EQ(status.st_uid, ::geteuid());
        EXPECT_EQ(status.st_mode & 07777, 0700u);
        EXPECT_TRUE(IsLockedElsewhere(folder + '/' + SingleInstance + QStringLiteral(".lock")));
        EXPECT_TRUE(IsLockedElsewhere(folder + '/' + SharedTools + QStringLiteral(".lock")));
        if (existed && folder != base) {
            struct stat after { };
            ASSERT_EQ(::lstat(QFile::encodeName(base).constData(), &after), 0);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_uid, before.st_uid);
        }
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        EXPECT_EQ(QDir(InstanceFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
        // The next start looks for the folder the same way, and finds this one.
        InstanceLock::ForgetRuntimeFolder();
        EXPECT_EQ(InstanceLock::RuntimeFolder(), folder);
        VelmoraKR::ReleaseInstanceMutexes();
    }
}

TEST_F(InstanceLockTest, ASecondStartRaisesTheWindowWhatEverItShows)
{
    const struct {
        const char* title;
        const char* stateAfter;
    } cases[] = {
        { "product", "restored" },
        { "case", "restored" },
    };
    for (const auto& row : cases) {
        Helper first({ QStringLiteral("window"), QString::fromLatin1(row.title) });
        ASSERT_EQ(first.ReadLine(), QStringLiteral("ready")) << row.title;
        first.Send("state");
        ASSERT_EQ(first.ReadLine(), QStringLiteral("minimised"));
        EXPECT_TRUE(VelmoraKR::IsAlreadyRunning()) << row.title;
        first.Send("state");
        EXPECT_EQ(first.ReadLine(), QString::fromLatin1(row.stateAfter)) << row.title;
        first.End();
        EXPECT_EQ(first.ExitCode(), 0);
    }
}

TEST_F(InstanceLockTest, TheRestartWaitGetsAndKeepsAReleasedLockOrTimesOut)
{
    using std::chrono::milliseconds;
    enum class Holder { None, Keeps, EndsDuringTheWait };
    const struct {
        const char* situation;
        Holder holder;
        milliseconds timeout;
        bool got;
        qint64 atLeastMs;
        qint64 belowMs;
    } cases[] = {
        { "the holder ends while the wait tries again", Holder::EndsDuringTheWait, milliseconds(20000), true, 0, 20000 },
        { "the holder keeps it", Holder::Keeps, milliseconds(700), false, 700, 20000 },
        { "no holder", Holder::None, milliseconds(20000), true, 0, 10000 },
    };
    // The wait runs on this thread, which keeps what it gets.
    const QString waitingThread = QStringLiteral("/proc/self/task/%1").arg(::getpid());
    for (const auto& row : cases) {
        std::unique_ptr<Helper> holder;
        if (row.holder != Holder::None) {
            holder = std::make_unique<Helper>(
                QStringList { QStringLiteral("hold"), LockFile(SingleInstance), QStringLiteral("ex") });
            ASSERT_EQ(holder->ReadLine(), QStringLiteral("held")) << row.situation;
        }
        // The holder ends once the wait has found the lock held and sleeps before its next try, however late this
        // thread reaches the wait: the lock comes to it only by waiting.
        std::atomic_bool waitReturned { false };
        bool endedDuringTheWait = false;
        std::thread ender;
        if (row.holder == Holder::EndsDuringTheWait) {
            ender = std::thread([&, holderId = holder->ProcessId()] {
                SleepUntil([&] { return waitReturned || SleepsIn(waitingThread, InTimedSleep); }, HelperTimeoutMs);
                endedDuringTheWait = !waitReturned;
                // Never a process group: a holder that is gone has no number.
                if (holderId > 0)
                    ::kill(holderId, SIGTERM);
            });
        }
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(VelmoraKR::WaitForInstanceLock(row.timeout), row.got) << row.situation;
        const qint64 elapsed = clock.elapsed();
        waitReturned = true;
        if (ender.joinable()) {
            ender.join();
            EXPECT_TRUE(endedDuringTheWait) << row.situation;
        }
        EXPECT_GE(elapsed, row.atLeastMs) << row.situation;
        EXPECT_LT(elapsed, row.belowMs) << row.situation;
        holder.reset();
        // A lock got is kept as the single-instance lock: the check sees this instance without asking anybody.
        EXPECT_EQ(IsLockedElsewhere(LockFile(SingleInstance)), row.got) << row.situation;
        if (row.got) {
            EXPECT_TRUE(VelmoraKR::IsAlreadyRunning()) << row.situation;
        }
        VelmoraKR::ReleaseInstanceMutexes();
    }
}

TEST_F(InstanceLockTest, ALockFileThatCannotBeOpenedHoldsNothingAndWaitsForNothing)
{
    // A folder in the place of the lock file: the open fails.
    ASSERT_TRUE(QDir().mkpath(LockFile(SingleInstance)));
    ASSERT_TRUE(QDir().mkpath(LockFile(SharedTools)));
    EXPECT_FALSE(VelmoraKR::IsAlreadyRunning());
    EXPECT_FALSE(VelmoraKR::IsOtherToolRunning());
    EXPECT_TRUE(VelmoraKR::WaitForInstanceLock(std::chrono::milliseconds(20000)));
    EXPECT_FALSE(QFileInfo::exists(InstanceFolder() + '/' + SingleInstance + QStringLiteral(".raise")));
}

} // namespace
