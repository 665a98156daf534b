#include "platform/launch/ChildProcess.h"
#include "tests/support/ChildProbe.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

const QStringList StandardDescriptors { "0", "1", "2" };

// Descriptors that a child would inherit: a file opened for writing and a pipe, neither close-on-exec.
class InheritableDescriptors {
public:
    explicit InheritableDescriptors(const TempFolder& folder)
    {
        file_ = ::open(folder.FileUtf8(QStringLiteral("held")).c_str(), O_RDWR | O_CREAT, 0600);
        EXPECT_GE(file_, 0);
        EXPECT_EQ(::pipe(pipe_), 0);
    }
    ~InheritableDescriptors()
    {
        ::close(file_);
        ::close(pipe_[0]);
        ::close(pipe_[1]);
    }
    InheritableDescriptors(const InheritableDescriptors&) = delete;
    InheritableDescriptors& operator=(const InheritableDescriptors&) = delete;

private:
    int file_ = -1;
    int pipe_[2] = { -1, -1 };
};

TEST(ChildProcessTest, EveryStartLeavesTheChildNothingButTheStandardDescriptors)
{
    const struct {
        const char* name;
        bool staysRunning;
        std::function<bool(const std::string& program)> start;
    } starts[] = {
        { "detached", true,
            [](const std::string& program) {
                return Platform::StartDetached({ program, {}, {} }) > 0;
            } },
        { "waited", false,
            [](const std::string& program) {
                return Platform::RunAndWait({ program, {}, {} }) == 0;
            } },
    };
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        const TempFolder folder;
        const InheritableDescriptors held(folder);
        ChildProbe probe(folder.Path(), start.staysRunning);
        ASSERT_TRUE(start.start(probe.Program().toStdString()));
        ASSERT_TRUE(probe.WaitForRecord());
        EXPECT_EQ(probe.Descriptors(), StandardDescriptors);
    }
}

TEST(ChildProcessTest, ADetachedChildIsNotThisProcesssOwnAndStartsInItsFolder)
{
    const TempFolder folder;
    const std::string record = folder.FileUtf8(QStringLiteral("record"));
    const pid_t child = Platform::StartDetached(
        { "sh", { "-c", "echo $PPID $(pwd) > \"$0.part\" && mv \"$0.part\" \"$0\"", record }, folder.FileUtf8(".") });
    ASSERT_GT(child, 0);
    QFile file(QString::fromStdString(record));
    for (int tries = 0; tries < 1000 && !file.exists(); ++tries)
        ::usleep(10000);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString fields = QString::fromUtf8(file.readAll()).trimmed();
    EXPECT_NE(fields.section(QLatin1Char(' '), 0, 0).toInt(), ::getpid());
    EXPECT_EQ(fields.section(QLatin1Char(' '), 1), folder.Path());
    // Not a child of this process: nothing to reap.
    EXPECT_EQ(::waitpid(child, nullptr, WNOHANG), -1);
}

TEST(ChildProcessTest, AProgramThatCannotRunIsReportedWithItsError)
{
    const TempFolder folder;
    const std::string notExecutable = folder.FileUtf8(QStringLiteral("text"));
    QFile text(QString::fromStdString(notExecutable));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    const struct {
        Platform::ChildCommand command;
        int error;
    } cases[] = {
        { { "/nonexistent/program", {}, {} }, ENOENT },
        { { "no-such-program-of-this-system", {}, {} }, ENOENT },
        { { notExecutable, {}, {} }, EACCES },
        { { "sh", {}, "/nonexistent/folder" }, ENOENT },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command.program + " in " + c.command.workingFolder);
        errno = 0;
        EXPECT_EQ(Platform::StartDetached(c.command), -1);
        EXPECT_EQ(errno, c.error);
        errno = 0;
        EXPECT_EQ(Platform::RunAndWait(c.command), -1);
        EXPECT_EQ(errno, c.error);
    }
    EXPECT_EQ(Platform::RunAndWait({ "sh", { "-c", "exit 7" }, {} }), 7);
}

} // namespace
