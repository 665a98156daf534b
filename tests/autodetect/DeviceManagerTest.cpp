#include "autodetect/DeviceChange.h"
#include "autodetect/DeviceManager.h"
#include "tests/autodetect/Fakes.h"
#include "tests/support/TestLog.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <thread>

namespace {

class DeviceManagerTest : public ::testing::Test {
protected:
    void SetUp() override { TestApplication(); }

    static std::vector<std::string> Paths(const QSignalSpy& spy)
    {
        std::vector<std::string> paths;
        for (const auto& arguments : spy)
            paths.push_back(Narrow(arguments.at(0).value<Autodetect::DeviceInfo>().GetPath()));
        return paths;
    }

    TestLog log_{"DeviceManagerTest"};
    Journal journal_;
    std::shared_ptr<FakeWatcherFactory> factory_ = std::make_shared<FakeWatcherFactory>(journal_);
};

} // namespace

TEST_F(DeviceManagerTest, PauseAndResumeBeforeInitializeDoNothing)
{
    DeviceManager manager(factory_);
    manager.Pause();
    manager.Resume();
    EXPECT_TRUE(journal_.Entries().empty());
}

TEST_F(DeviceManagerTest, ResumeReportsAPresentDeviceAgainAndPauseNeverLosesIt)
{
    factory_->presentUsbDevices = {MakeDevice(u"/sys/devices/usb1/1-1:1.2", 37, u"iPhone USB Device")};
    DeviceManager manager(factory_);
    QSignalSpy appeared(&manager, &DeviceManager::signalAppearedDevice);
    QSignalSpy disappeared(&manager, &DeviceManager::signalDisappearedDevice);

    manager.Initialize();
    manager.Pause();
    manager.Resume();

    EXPECT_EQ((std::vector<std::string>{"/SYS/DEVICES/USB1/1-1:1.2", "/SYS/DEVICES/USB1/1-1:1.2"}), Paths(appeared));
    EXPECT_EQ(0, disappeared.count());
    EXPECT_EQ(1u, log_.Count("DeviceManager::Initialize [BEGIN]"));
    EXPECT_EQ(1u, log_.Count("DeviceManager::Pause [BEGIN]"));
    EXPECT_EQ(1u, log_.Count("DeviceManager::Resume [BEGIN]"));
}

TEST_F(DeviceManagerTest, ADeviceUnpluggedWhilePausedIsNeverReported)
{
    factory_->presentUsbDevices = {MakeDevice(u"/sys/devices/usb1/1-1:1.2")};
    DeviceManager manager(factory_);
    manager.Initialize();
    QSignalSpy appeared(&manager, &DeviceManager::signalAppearedDevice);
    QSignalSpy disappeared(&manager, &DeviceManager::signalDisappearedDevice);

    manager.Pause();
    factory_->presentUsbDevices.clear();
    manager.Resume();

    EXPECT_EQ(0, appeared.count());
    EXPECT_EQ(0, disappeared.count());
}

TEST_F(DeviceManagerTest, ReportsFromAWorkerReachTheGuiThreadQueued)
{
    DeviceManager manager(factory_);
    manager.Initialize();
    ASSERT_NE(nullptr, factory_->volumeCollector);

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
        factory_->volumeCollector->Lost(u"/dev/sdb");
    });
    worker.join();
    EXPECT_TRUE(received.empty());

    QElapsedTimer timer;
    timer.start();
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
        DeviceManager manager;
        ASSERT_NO_THROW(manager.Initialize());
        manager.Pause();
        ASSERT_NO_THROW(manager.Resume());
    }
    // Each start had its own event thread, each ended again.
    EXPECT_EQ(2u, log_.Count("Create NotifyWindow"));
    EXPECT_EQ(2u, log_.Count("Autodetect::NotifyWindow::~NotifyWindow [END]"));
    const std::string source = Autodetect::ChooseMonitorSource(Autodetect::EventSources::System().udevControl);
    EXPECT_EQ(2u, log_.Count("Device monitor listens to " + source + " events"));
    EXPECT_EQ(1u, log_.Count("DeviceManager::~DeviceManager [END]"));
}
