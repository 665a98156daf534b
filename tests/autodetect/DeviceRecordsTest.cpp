/*
 * Pins the value types that carry a device from an enumerator to the signals. DeviceInfo derives
 * its key from the path, and ResultEnumerator fills in name and plug-in id before passing a listed
 * device to its collector.
 */
#include "autodetect/DeviceInfo.h"
#include "autodetect/ResultEnumerator.h"
#include "tests/autodetect/Fakes.h"

#include <gtest/gtest.h>

#include <QVariant>

using Autodetect::DeviceInfo;
using PluginManager::ConnectionInfo;

TEST(DeviceInfoTest, KeysThePathUpperCasedAndKeepsTheConnectionPathInItsOwnCase)
{
    // Both records share this connection and differ only in the case of their path. Their keys
    // must be equal, while the connection's lower-case path stays usable for opening the node on a
    // case-sensitive file system.
    const ConnectionInfo connection(ConnectionInfo::SimCardReader, u"Reader", u"/dev/sdb", {}, u"/dev/sdb");
    const DeviceInfo lower(u"/dev/sdb", u"Reader", 3, connection);
    const DeviceInfo upper(u"/DEV/SDB", u"Reader", 3, connection);

    EXPECT_EQ(u"/DEV/SDB", lower.GetPath());
    EXPECT_EQ(lower.GetPath(), upper.GetPath());
    EXPECT_EQ(u"/dev/sdb", lower.GetConnectionInfo().devicePath);
    EXPECT_EQ(u"/dev/sdb", lower.GetConnectionInfo().address);
    EXPECT_EQ(u"Reader", lower.GetName());
    EXPECT_EQ(3, lower.GetPluginId());
}

TEST(DeviceInfoTest, KeyUpperCasesBeyondAscii)
{
    // Accented and Cyrillic letters change too, so an ASCII-only conversion would fail here. An
    // empty path gives an empty key.
    EXPECT_EQ(u"/MEDIA/ÉTÉ/ДИСК", Autodetect::DeviceKey(u"/media/été/диск"));
    EXPECT_EQ(u"", Autodetect::DeviceKey(u""));
}

TEST(DeviceInfoTest, TravelsInsideAVariant)
{
    const DeviceInfo device = MakeDevice(u"/sys/devices/usb1/1-1:1.2", 37, u"iPhone USB Device");
    const QVariant variant = QVariant::fromValue(device);
    // Signal spies and queued connections carry devices as variants, so the type has to be known
    // to Qt under its full name and survive the round trip unchanged.
    EXPECT_STREQ("Autodetect::DeviceInfo", variant.typeName());
    EXPECT_EQ(device, variant.value<DeviceInfo>());
}

TEST(ResultEnumeratorTest, StampsNameAndPluginIdAndKeepsTheRest)
{
    Journal journal;
    struct Collector : Autodetect::ICollector {
        void Found(const DeviceInfo& device) override { found.push_back(device); }
        void Lost(const std::u16string&) override { }
        std::vector<DeviceInfo> found;
    } collector;
    Autodetect::ResultEnumerator result(&collector, 37, u"iPhone USB Device");

    // Listed with id 0 and an empty name, so the values checked below can only come from the
    // ResultEnumerator. Path and connection must pass through untouched.
    const DeviceInfo listed = MakeDevice(u"/sys/devices/usb1/1-1:1.2", 0, u"");
    result.Collect(listed);

    ASSERT_EQ(1u, collector.found.size());
    EXPECT_EQ(u"iPhone USB Device", collector.found[0].GetName());
    EXPECT_EQ(37, collector.found[0].GetPluginId());
    EXPECT_EQ(listed.GetPath(), collector.found[0].GetPath());
    EXPECT_EQ(listed.GetConnectionInfo(), collector.found[0].GetConnectionInfo());
}
