/*
 * Runs the USB enumerator on an imitation sysfs tree with made-up phones. AddPhone writes a
 * phone's folders and bus links and returns the path of its multiplexing interface, which is the
 * device path that the tests expect back. The start-up scan and the arrivals report to a
 * RecordingCollector, while the path lookup returns its answer directly and reports nothing.
 */
#include "autodetect/UsbEnumerator.h"
#include "autodetect/UsbInterfaceListing.h"
#include "platform/text/Utf16.h"
#include "pluginmanager/contract/PluginId.h"
#include "tests/autodetect/RecordingCollector.h"
#include "tests/autodetect/SysfsTree.h"

#include <gtest/gtest.h>

namespace {

// A near miss: it shares 05ac and ff with the multiplexing interface that AddPhone writes, but has
// fd and 01 where that one has fe and 02.
const Autodetect::UsbInterfaceClass OtherClass { 0x05ac, 0xff, 0xfd, 0x01 };

// An iPhone at `port` (such as "1-1") with its camera and multiplexing interfaces, linked from the USB bus.
std::string AddPhone(const SysfsTree& tree, const std::string& port, const std::string& productText)
{
    const std::string device = "devices/pci0000:00/usb1/" + port;
    const std::string mux = device + "/" + port + ":1.1";
    tree.UsbDevice(device, "05ac", "12a8", productText, 2);
    tree.UsbInterface(device + "/" + port + ":1.0", "05ac", "12a8", "06/01/01", "00", "PTP");
    tree.UsbInterface(mux, "05ac", "12a8", "ff/fe/02", "01", "Apple USB Multiplexor");
    // Both interfaces are linked from the bus, so the enumerator has to pick out the right one:
    // two phones mean four links but only two reports.
    tree.Link("bus/usb/devices/" + port + ":1.0", device + "/" + port + ":1.0");
    tree.Link("bus/usb/devices/" + port + ":1.1", mux);
    return tree.Path(mux);
}

} // namespace

TEST(UsbEnumeratorTest, StartUpScanReportsEachPhoneStampedAsIPhone)
{
    SysfsTree tree;
    const std::string named = AddPhone(tree, "1-1", "Anna's iPhone");
    // An empty text leaves out the product file, so the friendly name has to come out empty and
    // the phone still has to be reported.
    const std::string nameless = AddPhone(tree, "1-2", "");
    RecordingCollector collector;
    Autodetect::Connection::UsbEnumerator enumerator(&collector, tree.Reader());

    enumerator.Collect(Autodetect::DeviceInfo());

    const auto found = collector.FoundDevices();
    ASSERT_EQ(found.size(), 2u);
    for (const auto& device : found) {
        // The name is the same for each phone; the phone's own product text appears only as the
        // friendly name.
        EXPECT_EQ(device.GetName(), u"iPhone USB Device");
        EXPECT_EQ(device.GetPluginId(), PluginManager::PluginIdIPhoneUsb);
        EXPECT_EQ(device.GetConnectionInfo().kind, 2);
    }
    EXPECT_EQ(found[0].GetConnectionInfo().devicePath, Platform::Utf8ToUtf16(named));
    EXPECT_EQ(found[0].GetPath(), Autodetect::DeviceKey(Platform::Utf8ToUtf16(named)));
    EXPECT_EQ(found[0].GetConnectionInfo().friendlyName, u"Anna's iPhone");
    EXPECT_EQ(found[1].GetConnectionInfo().devicePath, Platform::Utf8ToUtf16(nameless));
    EXPECT_TRUE(found[1].GetConnectionInfo().friendlyName.empty());
}

TEST(UsbEnumeratorTest, ArrivalListsOnlyForTheRegisteredClass)
{
    SysfsTree tree;
    AddPhone(tree, "1-1", "iPhone");
    RecordingCollector collector;
    Autodetect::Connection::UsbEnumerator enumerator(&collector, tree.Reader());

    // A phone is present at this point, so an empty result is due to the class and not to an empty
    // tree.
    enumerator.OnInterfaceArrival(OtherClass);
    EXPECT_TRUE(collector.FoundDevices().empty());

    // Every arrival of the class lists all present phones again; the watcher silences the known ones.
    AddPhone(tree, "1-2", "iPhone");
    enumerator.OnInterfaceArrival(Autodetect::IPhoneMultiplexingInterface);
    EXPECT_EQ(collector.FoundDevices().size(), 2u);
}

TEST(UsbEnumeratorTest, DevicePathLookupMatchesDescriptionOrClassText)
{
    SysfsTree tree;
    const std::string phone = AddPhone(tree, "1-1", "iPhone");
    RecordingCollector collector;
    Autodetect::Connection::UsbEnumerator enumerator(&collector, tree.Reader());

    // The Windows Mobile device's texts match no phone.
    EXPECT_TRUE(enumerator.GetDevicePath(u"Microsoft Windows Mobile", u"{25dbce51-6c8f-4a72-8a6d-b54c2b4fc835}").empty());
    // A part of the interface text "Apple USB Multiplexor" is enough, and the class text plays no
    // role here, since the next lookup passes the same one and finds nothing.
    EXPECT_EQ(enumerator.GetDevicePath(u"Multiplexor", u"{none}"), Platform::Utf8ToUtf16(phone));
    // The comparison respects case: a small first letter is enough to miss.
    EXPECT_TRUE(enumerator.GetDevicePath(u"multiplexor", u"{none}").empty());
    EXPECT_TRUE(collector.FoundDevices().empty());
}
