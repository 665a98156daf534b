/*
 * Drives DeviceManager through its life of initialize, pause, resume and destruction, and checks
 * the appeared and disappeared signals it emits. Most tests give it a fake factory whose lists of
 * present devices can be changed between calls, and whose collector lets a test play the part of
 * an enumerator's worker. Others use the system's own factory, with a folder of simulated devices
 * or with the machine's real sources. Signals that come from other threads are received through a
 * QObject of the test thread, which sees them only while events are processed there.
 */
#include "autodetect/DeviceManager.h"
#include "autodetect/DeviceChange.h"
#include "autodetect/SystemWatcherFactory.h"
#include "platform/text/Utf16.h"
#include "tests/autodetect/Fakes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace {

// Shares the log, the journal and the fake factory among the tests. The factory is built from the
// journal, so the journal must stay declared before it.
class DeviceManagerTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }

    // Takes the first argument of each recorded signal, in order of emission. The paths are the
    // devices' keys and therefore upper case, whatever case the device was made with.
    static std::vector<std::string> Paths(const QSignalSpy& spy)
    {
        std::vector<std::string> paths;
        for (const auto& arguments : spy)
            paths.push_back(Narrow(arguments.at(0).value<Autodetect::DeviceInfo>().GetPath()));
        return paths;
    }

    TestLog log_ { "DeviceManagerTest" };
    Journal journal_;
    std::shared_ptr<FakeWatcherFactory> factory_ = std::make_shared<FakeWatcherFactory>(journal_);
};

} // namespace

// Without Initialize neither call may reach the factory's enumerators, so the journal has to stay
// empty.
TEST_F(DeviceManagerTest, PauseAndResumeBeforeInitializeDoNothing)
{
    DeviceManager manager(factory_);
    manager.Pause();
    manager.Resume();
    EXPECT_TRUE(journal_.Entries().empty());
}

TEST_F(DeviceManagerTest, ResumeReportsAPresentDeviceAgainAndPauseNeverLosesIt)
{
    factory_->presentUsbDevices = { MakeDevice(u"/sys/devices/usb1/1-1:1.2", 37, u"iPhone USB Device") };
    DeviceManager manager(factory_);
    // The spies are attached before Initialize because its scan already emits signals during the
    // call.
    QSignalSpy appeared(&manager, &DeviceManager::signalAppearedDevice);
    QSignalSpy disappeared(&manager, &DeviceManager::signalDisappearedDevice);

    manager.Initialize();
    manager.Pause();
    manager.Resume();

    // The same path is expected twice, once from the scan in Initialize and once from the one in
    // Resume. The pause in between must not count as a removal, so listeners may see a device
    // appear that they already know.
    EXPECT_EQ((std::vector<std::string> { "/SYS/DEVICES/USB1/1-1:1.2", "/SYS/DEVICES/USB1/1-1:1.2" }), Paths(appeared));
    EXPECT_EQ(0, disappeared.count());
    EXPECT_EQ(1u, log_.Count("DeviceManager::Initialize [BEGIN]"));
    EXPECT_EQ(1u, log_.Count("DeviceManager::Pause [BEGIN]"));
    EXPECT_EQ(1u, log_.Count("DeviceManager::Resume [BEGIN]"));
}

TEST_F(DeviceManagerTest, ResumeReportsWhatWentWhilePausedAsWellAsWhatCame)
{
    TempFolder devices;
    const std::string kept = devices.FileUtf8("kept.json");
    const std::string removed = devices.FileUtf8("removed.json");
    const std::string added = devices.FileUtf8("added.json");
    std::ofstream(kept) << R"({"pluginId": 28})";
    std::ofstream(removed) << R"({"pluginId": 37})";
    factory_->simulatedDevicesFolder = devices.Path().toStdString();
    factory_->presentUsbDevices = { MakeDevice(u"/sys/devices/usb1/1-1:1.2") };
    // The USB device and the files kept and removed are present at the first scan, while added is
    // written during the pause. The spies are attached after Initialize, so they see just what the
    // resume reports.
    DeviceManager manager(factory_);
    manager.Initialize();
    QSignalSpy appeared(&manager, &DeviceManager::signalAppearedDevice);
    QSignalSpy disappeared(&manager, &DeviceManager::signalDisappearedDevice);

    manager.Pause();
    factory_->presentUsbDevices.clear();
    std::remove(removed.c_str());
    std::ofstream(added) << R"({"pluginId": 3})";
    manager.Resume();

    // The temporary folder's path is upper-cased too when it becomes a key, so the expected values
    // have to go through the same function.
    const auto key = [](const std::string& path) { return Narrow(Autodetect::DeviceKey(Platform::Utf8ToUtf16(path))); };
    // The file that stayed is reported again along with the new one. The order is that of the
    // scan, added before kept.
    EXPECT_EQ((std::vector<std::string> { key(added), key(kept) }), Paths(appeared));
    // Both lists of removals are sorted because the order in which lost devices are reported is
    // not part of what is tested.
    std::vector<std::string> gone = Paths(disappeared);
    std::sort(gone.begin(), gone.end());
    std::vector<std::string> expectedGone { key(removed), "/SYS/DEVICES/USB1/1-1:1.2" };
    std::sort(expectedGone.begin(), expectedGone.end());
    EXPECT_EQ(expectedGone, gone);
}

TEST_F(DeviceManagerTest, ADeviceThatTheScanCannotFindAgainOutlivesThePause)
{
    DeviceManager manager(factory_);
    manager.Initialize();
    // As a volume worker reports a SIM-card reader, found only when its volume arrives.
    factory_->volumeCollector->Found(MakeDevice(u"/dev/sdb", 3, u"Reader"));
    // Attached after the first Found, so that report is not counted and both spies start from
    // zero.
    QSignalSpy appeared(&manager, &DeviceManager::signalAppearedDevice);
    QSignalSpy disappeared(&manager, &DeviceManager::signalDisappearedDevice);

    manager.Pause();
    manager.Resume();
    // The scan does not list this device, yet its absence is not taken for a removal. The second
    // Found then adds no signal either, because the path is still known.
    EXPECT_EQ(0, disappeared.count());
    factory_->volumeCollector->Found(MakeDevice(u"/dev/sdb", 3, u"Reader"));
    EXPECT_EQ(0, appeared.count());

    // Still known, so its removal is reported.
    factory_->volumeCollector->Lost(u"/dev/sdb");
    EXPECT_EQ(std::vector<std::string> { "/DEV/SDB" }, Paths(disappeared));
}

TEST_F(DeviceManagerTest, AFifoOrALinkInTheDevicesFolderWhileRunning)
{
    TempFolder devices;
    TempFolder outside;
    const std::string target = outside.FileUtf8("target.json");
    std::ofstream(target) << R"({"pluginId": 28, "deviceName": "Linked unit"})";
    const std::string fifo = outside.FileUtf8("f.json");
    // Made outside the watched folder and moved in afterwards, so the watcher sees a finished FIFO
    // arrive in one step. The rename needs both temporary folders on the same file system.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    DeviceManager manager(std::make_shared<Autodetect::SystemWatcherFactory>(devices.Path().toStdString()));
    // Arrivals come from the event thread: received queued here, so none can slip in before the wait begins.
    QObject receiver;
    std::vector<std::string> appearedNames;
    QObject::connect(
        &manager, &DeviceManager::signalAppearedDevice, &receiver,
        [&](const Autodetect::DeviceInfo& device) { appearedNames.push_back(Narrow(device.GetName())); }, Qt::QueuedConnection);
    QSignalSpy disappeared(&manager, &DeviceManager::signalDisappearedDevice);
    manager.Initialize();

    // The event thread must pass over a FIFO moved in without waiting for a writer.
    const std::string movedFifo = devices.FileUtf8("f.json");
    ASSERT_EQ(std::rename(fifo.c_str(), movedFifo.c_str()), 0);
    const std::string refusal = "Simulated device " + movedFifo + ": not a regular file";
    QElapsedTimer timer;
    timer.start();
    // A plain sleep is enough here, since the awaited log line is written by the event thread and
    // needs no events processed on this one. After ten seconds the loop gives up and the count
    // below fails.
    while (log_.CountLinesWith(refusal) == 0 && timer.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(1u, log_.CountLinesWith(refusal));

    // A link made while running is played as one present at start-up.
    const std::string link = devices.FileUtf8("link.json");
    std::filesystem::create_symlink(target, link);
    // qWaitFor processes events while it waits; without that the queued slot would never run and
    // the list would stay empty.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !appearedNames.empty(); }, 10000));
    // One name in all: the link was read through to its target's content, and the FIFO did not
    // become a device.
    EXPECT_EQ(std::vector<std::string> { "Linked unit" }, appearedNames);

    // The link is removed during the pause, so its loss is found by the resume's scan and reported
    // before Resume returns. The expected key is made from the link's own path, not from the
    // target's, which still exists.
    manager.Pause();
    std::remove(link.c_str());
    manager.Resume();
    EXPECT_EQ(std::vector<std::string> { Narrow(Autodetect::DeviceKey(Platform::Utf8ToUtf16(link))) }, Paths(disappeared));
}

TEST_F(DeviceManagerTest, ReportsFromAWorkerReachTheGuiThreadQueued)
{
    DeviceManager manager(factory_);
    manager.Initialize();
    ASSERT_NE(nullptr, factory_->volumeCollector);

    // The receiver belongs to the test thread. With the default connection type Qt compares
    // threads at each emission, so a signal emitted by the worker is queued for this thread
    // instead of calling the lambda on the worker.
    QObject receiver;
    std::vector<std::pair<std::string, QThread*>> received;
    QObject::connect(&manager, &DeviceManager::signalAppearedDevice, &receiver, [&](const Autodetect::DeviceInfo& device) {
        received.emplace_back("appeared " + Narrow(device.GetName()), QThread::currentThread());
    });
    QObject::connect(&manager, &DeviceManager::signalDisappearedDevice, &receiver, [&](const Autodetect::DeviceInfo& device) {
        received.emplace_back("disappeared " + Narrow(device.GetName()), QThread::currentThread());
    });

    // As a volume worker reports a reader; the event thread then loses it.
    std::thread worker([&] {
        factory_->volumeCollector->Found(MakeDevice(u"/dev/sdb", 3, u"Reader"));
        // Lost passes just a path, yet the name Reader is expected with the disappearance, so the
        // manager has to report the record it kept from Found.
        factory_->volumeCollector->Lost(u"/dev/sdb");
    });
    worker.join();
    // After the join both reports have been made, but nothing has processed events here yet. An
    // entry at this point would mean that the lambda ran on the worker.
    EXPECT_TRUE(received.empty());

    QElapsedTimer timer;
    timer.start();
    // Processes events until both signals are in, or for about five seconds, so a lost signal
    // fails the assertion below instead of hanging the test.
    while (received.size() < 2 && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    ASSERT_EQ(2u, received.size());
    EXPECT_EQ("appeared Reader", received[0].first);
    EXPECT_EQ("disappeared Reader", received[1].first);
    EXPECT_EQ(TestApplication().thread(), received[0].second);
    EXPECT_EQ(TestApplication().thread(), received[1].second);
}

TEST_F(DeviceManagerTest, TheRealManagerStartsAndStopsOnThisMachine)
{
    {
        // Uses the manager's default sources. What is plugged in differs between machines, so no
        // devices are checked, just that starting and stopping work and are logged. The inner
        // block destroys the manager before the log is read.
        DeviceManager manager;
        ASSERT_NO_THROW(manager.Initialize());
        manager.Pause();
        ASSERT_NO_THROW(manager.Resume());
    }
    // Each start had its own event thread, each ended again.
    EXPECT_EQ(2u, log_.Count("Create NotifyWindow"));
    // One event thread ends in Pause, the other when the manager is destroyed, which makes two for
    // the two starts in Initialize and Resume.
    EXPECT_EQ(2u, log_.Count("Autodetect::NotifyWindow::~NotifyWindow [END]"));
    // The expected source is worked out from the same control path that the system's event sources
    // name, so the test holds with or without a running udev daemon.
    const std::string source = Autodetect::ChooseMonitorSource(Autodetect::EventSources::System().udevControl);
    EXPECT_EQ(2u, log_.Count("Device monitor listens to " + source + " events"));
    EXPECT_EQ(1u, log_.Count("DeviceManager::~DeviceManager [END]"));
}
