/*
 * Tries process look-up, image path and termination on a real child, then on ids and names that
 * match nothing. The child is a copy of sleep under a unique name, so a look-up by name cannot hit
 * an unrelated process. After termination the test reaps the child itself to read how it ended;
 * the destructor kills and reaps it when the test stops earlier.
 */
#include "platform/win/Processes.h"
#include "platform/text/Utf16.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

using Platform::Utf8ToUtf16;

namespace {

// A running copy of sleep under a name of this test alone.
class NamedChild {
public:
    explicit NamedChild(const TempFolder& folder)
        : name_(UniqueName("vkrSleeper"))
    {
        path_ = folder.FileUtf8(QString::fromStdString(name_));
        EXPECT_TRUE(QFile::copy("/bin/sleep", QString::fromStdString(path_)));
        EXPECT_TRUE(QFile::setPermissions(QString::fromStdString(path_), QFile::ReadOwner | QFile::ExeOwner));
        // The unique name is also passed as the first argument, and the 30 seconds bound the
        // child's life should the test itself die.
        char* arguments[] = { name_.data(), const_cast<char*>("30"), nullptr };
        EXPECT_EQ(::posix_spawn(&pid_, path_.c_str(), nullptr, nullptr, arguments, environ), 0);
    }
    ~NamedChild()
    {
        // An id of 0 means never started or already reaped; passing it to kill would signal the
        // test's own process group.
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    pid_t Pid() const { return pid_; }
    int Reap()
    {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Once reaped, the id may be given to another process, so it is forgotten here to keep the
        // destructor from killing a stranger.
        pid_ = 0;
        return status;
    }

private:
    std::string name_;
    std::string path_;
    pid_t pid_ = 0;
};

} // namespace

TEST(ProcessesTest, FindsInspectsAndTerminatesAProcessByItsExecutableName)
{
    TempFolder temp;
    NamedChild child(temp);
    ASSERT_GT(child.Pid(), 0);
    EXPECT_EQ(Platform::FindProcessIdByName(Utf8ToUtf16(child.Name())), child.Pid());
    std::string upper = child.Name();
    // Only the case of the first letter changes, from v to V, so a miss can come from nothing
    // else.
    upper[0] = 'V';
    EXPECT_EQ(Platform::FindProcessIdByName(Utf8ToUtf16(upper)), 0) << "names compare case-sensitively";

    std::u16string image;
    ASSERT_TRUE(Platform::GetProcessImagePath(child.Pid(), image));
    EXPECT_EQ(image, Utf8ToUtf16(child.Path()));

    EXPECT_EQ(Platform::TerminateProcessById(child.Pid()), 0);
    const int status = child.Reap();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST(ProcessesTest, UnknownProcessesAreReportedAsSuch)
{
    EXPECT_EQ(Platform::FindProcessIdByName(u"vkr-no-such-process"), 0);
    EXPECT_EQ(Platform::FindProcessIdByName(u""), 0) << "kernel threads have no executable name";
    std::u16string image = u"unchanged";
    // This id lies above the highest that Linux hands out, so no running process can have it.
    EXPECT_FALSE(Platform::GetProcessImagePath(0x3FFFFFFF, image));
    EXPECT_EQ(image, u"unchanged");
    EXPECT_EQ(Platform::TerminateProcessById(0x3FFFFFFF), ESRCH);
    EXPECT_EQ(Platform::TerminateProcessById(0), EINVAL) << "0 would address the whole process group";
    EXPECT_EQ(Platform::TerminateProcessById(-1), EINVAL);
}
