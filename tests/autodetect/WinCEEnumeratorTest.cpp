/*
 * Plays a device connection against WinCEEnumerator without a real connection manager. The
 * enumerator registers a sink with the fake manager while it is constructed; the tests call that
 * sink directly and read what reached the collector as found or lost devices. Destroying the
 * enumerator unregisters it, so tests that check unregistration put it in an inner block and look
 * at the outcome afterwards.
 */
#include "autodetect/WinCEEnumerator.h"
#include "pluginmanager/contract/PluginId.h"
#include "tests/autodetect/RecordingCollector.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A connection manager that keeps its one sink, so that a test can play the device's connection.
class FakeConnectionManager : public Autodetect::Connection::IConnectionManager {
public:
    // Zero means success for both results. A test sets them before it constructs the enumerator,
    // because Advise is called during construction.
    int32_t adviseResult = 0;
    int32_t unadviseResult = 0;
    std::shared_ptr<Autodetect::Connection::IConnectionManagerSink> sink;
    uint32_t unadvisedContext = 0;

    int32_t Advise(const std::shared_ptr<Autodetect::Connection::IConnectionManagerSink>& newSink, uint32_t& context) override
    {
        // On failure neither the sink nor the context is touched, so a refused caller leaves
        // nothing behind in the manager.
        if (adviseResult == 0) {
            sink = newSink;
            // An arbitrary non-zero value: unadvisedContext starts at 0, so finding 42 there later
            // proves that Unadvise was called with the context handed out here.
            context = 42;
        }
        return adviseResult;
    }
    int32_t Unadvise(uint32_t context) override
    {
        unadvisedContext = context;
        sink.reset();
        return unadviseResult;
    }
};

// Returns one fixed path whatever it is asked and keeps the arguments, so that a test can check
// both the query and the use of its answer.
class FixedLookup : public Autodetect::IDevicePathEnumerator {
public:
    std::u16string description;
    std::u16string classGuid;

    std::u16string GetDevicePath(const std::u16string& text, const std::u16string& guid) override
    {
        description = text;
        classGuid = guid;
        return u"/sys/devices/usb1/1-4/1-4:1.0";
    }
};

} // namespace

TEST(WinCEEnumeratorTest, ConnectionReportsTheDeviceAndDisconnectionLosesIt)
{
    RecordingCollector collector;
    FixedLookup lookup;
    auto manager = std::make_shared<FakeConnectionManager>();
    {
        Autodetect::Connection::WinCEEnumerator enumerator(&collector, &lookup, manager);
        ASSERT_TRUE(manager->sink);
        manager->sink->OnLogListen();
        manager->sink->OnLogActive();
        manager->sink->OnLogAnswered();
        // Must come last: it is what puts ACTIVESYNC among the lost paths after the device has
        // been found.
        manager->sink->OnLogDisconnection();
    }
    EXPECT_EQ(manager->unadvisedContext, 42u);

    const auto found = collector.FoundDevices();
    // Three notifications precede the disconnection but only two finds are expected, so not every
    // one of them reports the device.
    ASSERT_EQ(found.size(), 2u);
    const auto& device = found[0];
    EXPECT_EQ(device.GetPath(), u"ACTIVESYNC");
    EXPECT_EQ(device.GetName(), u"Windows Mobile based device");
    EXPECT_EQ(device.GetPluginId(), PluginManager::PluginIdWindowsMobile);
    EXPECT_EQ(device.GetConnectionInfo(),
        PluginManager::ConnectionInfo(0, u"Windows Mobile based device", u"ACTIVESYNC", u"", u"/sys/devices/usb1/1-4/1-4:1.0"));
    EXPECT_EQ(lookup.description, u"Microsoft Windows Mobile");
    EXPECT_EQ(lookup.classGuid, u"{25dbce51-6c8f-4a72-8a6d-b54c2b4fc835}");
    EXPECT_EQ(collector.LostPaths(), std::vector<std::u16string> { u"ACTIVESYNC" });
}

// A null lookup is allowed: the address then falls back to the connection name instead of a sysfs
// path.
TEST(WinCEEnumeratorTest, WithoutLookupTheAddressIsTheConnectionName)
{
    RecordingCollector collector;
    auto manager = std::make_shared<FakeConnectionManager>();
    Autodetect::Connection::WinCEEnumerator enumerator(&collector, nullptr, manager);
    manager->sink->OnLogAnswered();
    ASSERT_EQ(collector.FoundDevices().size(), 1u);
    EXPECT_EQ(collector.FoundDevices()[0].GetConnectionInfo().address, u"ACTIVESYNC");
}

TEST(WinCEEnumeratorTest, MissingOrRefusingManagerFailsAndFailedUnregistrationIsLogged)
{
    RecordingCollector collector;
    // This machine has no connection manager.
    EXPECT_THROW(Autodetect::Connection::WinCEEnumerator(&collector, nullptr), std::runtime_error);

    auto refusing = std::make_shared<FakeConnectionManager>();
    refusing->adviseResult = -1;
    // A non-zero result from Advise makes the constructor throw, so no half-registered enumerator
    // can exist.
    EXPECT_THROW(Autodetect::Connection::WinCEEnumerator(&collector, nullptr, refusing), std::runtime_error);

    TestLog log("WinCEEnumeratorTest");
    auto failing = std::make_shared<FakeConnectionManager>();
    // The cast makes this a negative int32_t, yet the log line is expected to show the same bits
    // as unsigned hexadecimal, 0x80004005.
    failing->unadviseResult = static_cast<int32_t>(0x80004005u);
    {
        // Leaving the block runs the destructor, where the failed unregistration may only be
        // logged: an exception leaving a destructor would normally end the process.
        Autodetect::Connection::WinCEEnumerator enumerator(&collector, nullptr, failing);
    }
    EXPECT_EQ(log.Count("Error = 0x80004005"), 1u);
}
