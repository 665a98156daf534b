/*
 * Checks the life cycle of the event thread behind NotifyWindow and, where privileges allow, real
 * kernel events from a loop device. The window reports to a JournalSink, which turns each callback
 * into a line of text in a Journal that the test then searches. Since events arrive on another
 * thread, the live test polls for the expected line with a time limit. A second window can be
 * created only after the first has been destroyed, which is why windows are put into inner scopes.
 */
#include "autodetect/NotifyWindow.h"
#include "tests/autodetect/Fakes.h"
#include "tests/support/Privileges.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <thread>
#include <unistd.h>

using Autodetect::EventSources;
using Autodetect::NotifyWindow;

namespace {

class JournalSink : public Autodetect::IDeviceChanged {
public:
    // Holds a reference, so the journal must outlive the sink, and the sink must outlive the
    // window that calls it. The tests declare them in that order.
    explicit JournalSink(Journal& journal)
        : journal_(journal)
    {
    }
    void InterfaceArrival(const Autodetect::UsbInterfaceClass&) override { journal_.Add("interface arrival"); }
    void InterfaceRemoved(const std::u16string& path) override { journal_.Add("interface removed " + Narrow(path)); }
    void VolumeArrival(const std::u16string& volume) override { journal_.Add("volume arrival " + Narrow(volume)); }
    void VolumeRemoved(const std::u16string& volume) override { journal_.Add("volume removed " + Narrow(volume)); }
    void SimulatedDeviceArrival(const std::u16string& path) override { journal_.Add("simulated arrival " + Narrow(path)); }
    void SimulatedDeviceRemoved(const std::u16string& path) override { journal_.Add("simulated removed " + Narrow(path)); }

private:
    Journal& journal_;
};

// Polls until the exact line turns up or the limit passes. Each round works on its own copy of the
// entries, so lines added meanwhile are seen in the next round.
bool WaitForEntry(const Journal& journal, const std::string& entry, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto entries = journal.Entries();
        if (std::find(entries.begin(), entries.end(), entry) != entries.end())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The standard output of a system tool, or nothing when it is missing or fails.
std::optional<QString> RunTool(const QString& tool, const QStringList& arguments)
{
    // The folders are given explicitly because the sbin ones, where mkfs and losetup often live,
    // may not be on an ordinary user's PATH.
    const QString program = QStandardPaths::findExecutable(tool, { "/usr/sbin", "/sbin", "/usr/bin", "/bin" });
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program never started, so a failed start, a run
    // over 30 seconds, a crash and a non-zero exit code all end in the same empty result.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// A small ext4 image attached to a free loop device, detached again at the end.
class LoopDevice {
public:
    // Any step that fails leaves node_ empty, which stands for "not attached" both in the test and
    // in the destructor. The folder has to outlive this object, since the image lies in it.
    explicit LoopDevice(const TempFolder& folder)
    {
        const QString image = folder.File("volume.img");
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(4 * 1024 * 1024))
            return;
        file.close();
        // -F is needed because the target is a regular file and not a block device.
        if (!RunTool("mkfs.ext4", { "-q", "-F", image }))
            return;
        // With --show, losetup prints the node it picked. RunTool has already trimmed the line
        // break, so the text can be used as a path.
        if (const auto node = RunTool("losetup", { "--find", "--show", image }))
            node_ = node->toStdString();
    }
    ~LoopDevice()
    {
        if (!node_.empty())
            RunTool("losetup", { "--detach", QString::fromStdString(node_) });
    }
    const std::string& Node() const { return node_; }
    // Takes the part after the last slash: /dev/loop3 gives /sys/class/block/loop3/uevent.
    std::string UeventPath() const { return "/sys/class/block/" + node_.substr(node_.rfind('/') + 1) + "/uevent"; }

private:
    std::string node_;
};

} // namespace

TEST(NotifyWindowTest, OnlyOneExistsAtATimeAndANewOneMayFollow)
{
    Journal journal;
    JournalSink sink(journal);
    {
        // The inner scope destroys this window before another is created below, which must then
        // succeed.
        NotifyWindow first(&sink, EventSources::None());
        try {
            NotifyWindow second(&sink, EventSources::None());
            FAIL() << "a second event thread was created";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ("Only one instance of the NotifyWindow can be created", error.what());
        }
    }
    EXPECT_NO_THROW(NotifyWindow(&sink, EventSources::None()));
}

TEST(NotifyWindowTest, AThreadThatCannotWatchFailsTheConstructorInsteadOfHangingIt)
{
    TestLog log("NotifyWindowTest");
    TempFolder folder;
    Journal journal;
    JournalSink sink(journal);
    EventSources sources = EventSources::None();
    // The parent folder does not exist, so reading the mount table fails as soon as the thread
    // starts.
    sources.mountTable = folder.FileUtf8("missing/mountinfo");

    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(NotifyWindow(&sink, sources), std::runtime_error);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    const auto lines = log.Lines();
    // Only the start of the line is compared, because the text after it depends on the temporary
    // path.
    EXPECT_EQ(1, std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("ERROR: Cannot watch device changes (cannot read ", 0) == 0;
    }));
    // The failed thread gave up its place.
    EXPECT_NO_THROW(NotifyWindow(&sink, EventSources::None()));
}

TEST(NotifyWindowTest, StopsPromptlyWhileWatchingTheSystem)
{
    Journal journal;
    JournalSink sink(journal);
    // The clock covers both construction and destruction, so a thread that does not react to the
    // stop request exceeds the limit.
    const auto started = std::chrono::steady_clock::now();
    {
        NotifyWindow window(&sink);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// Where the process may: a "change" written to a loop device's uevent file and the mount and unmount
// of its file system reach the sink as the device's volume arrival and removal.
TEST(NotifyWindowLiveTest, SeesABlockChangeAndAMountOfALoopDevice)
{
    TempFolder folder;
    LoopDevice loop(folder);
    // Being unable to attach a device is a skip where privileges may be refused, and a failure
    // elsewhere. The same rule applies to the uevent file and the mount below.
    if (loop.Node().empty()) {
        ASSERT_TRUE(MayBeRefusedPrivileges()) << "cannot attach a loop device";
        GTEST_SKIP() << "cannot attach a loop device here";
    }
    const int uevent = ::open(loop.UeventPath().c_str(), O_WRONLY | O_CLOEXEC);
    if (uevent < 0) {
        ASSERT_TRUE(MayBeRefusedPrivileges()) << "cannot write " << loop.UeventPath() << ": " << std::strerror(errno);
        GTEST_SKIP() << "cannot write " << loop.UeventPath();
    }

    Journal journal;
    JournalSink sink(journal);
    const std::string arrival = "volume arrival " + loop.Node();
    {
        // Must be running before the write, since a kernel event is not repeated for a listener
        // that comes later.
        NotifyWindow window(&sink);
        const bool written = ::write(uevent, "change", 6) == 6;
        ::close(uevent);
        // Checked after the close, so that a failed write does not leave the descriptor open.
        ASSERT_TRUE(written);
        EXPECT_TRUE(WaitForEntry(journal, arrival)) << "no change event for " << loop.Node();
    }

    // Only the mount table now, so that what arrives comes from it.
    const QString mountPoint = folder.File("mnt");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // The first part has already logged the same arrival line; left in place, it would satisfy the
    // next wait at once.
    journal.Clear();
    EventSources mountTableOnly = EventSources::None();
    mountTableOnly.mountTable = EventSources::System().mountTable;
    // Created before the mount, so that the mount shows up as a change of the table.
    NotifyWindow window(&sink, mountTableOnly);
    if (::mount(loop.Node().c_str(), mountPoint.toLocal8Bit().constData(), "ext4", MS_RDONLY, nullptr) != 0) {
        ASSERT_TRUE(MayBeRefusedPrivileges()) << "cannot mount " << loop.Node() << ": " << std::strerror(errno);
        GTEST_SKIP() << "cannot mount here";
    }
    // The result is stored and judged after the unmount, so the file system is released whether or
    // not the event was seen.
    const bool mounted = WaitForEntry(journal, arrival);
    ::umount2(mountPoint.toLocal8Bit().constData(), 0);
    EXPECT_TRUE(mounted) << "the mount of " << loop.Node() << " was not seen";
    EXPECT_TRUE(WaitForEntry(journal, "volume removed " + loop.Node())) << "the unmount was not seen";
    // Compares the whole journal, so a repeated or additional event fails as well.
    EXPECT_EQ((std::vector<std::string> { arrival, "volume removed " + loop.Node() }), journal.Entries());
}
