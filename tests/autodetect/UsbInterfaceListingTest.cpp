/*
 * Checks how USB interfaces are picked out of a sysfs tree and turned into connection records, and
 * which records the name filter lets through. AddPhone builds a phone's device folder, its two
 * interfaces and the bus links that lead to them in a SysfsTree. The tests then list through that
 * tree's reader and compare the records, so no real hardware is involved. The name filter is
 * tested on bare records, with no tree at all.
 */
#include "autodetect/UsbInterfaceListing.h"
#include "autodetect/DeviceInterfaceListing.h"
#include "platform/text/Utf16.h"
#include "tests/autodetect/SysfsTree.h"

#include <gtest/gtest.h>

namespace {

const std::string PhoneFolder = "devices/pci0000:00/0000:00:14.0/usb1/1-1";
const std::string PhoneMux = PhoneFolder + "/1-1:1.1";

// An iPhone as the kernel shows it: a camera interface and the multiplexing interface.
void AddPhone(const SysfsTree& tree, const std::string& productText = "iPhone")
{
    tree.UsbDevice(PhoneFolder, "05ac", "12a8", productText, 2);
    tree.UsbInterface(PhoneFolder + "/1-1:1.0", "05ac", "12a8", "06/01/01", "00", "PTP");
    // The vendor and the class triple ff/fe/02 make this the entry the tests expect to be listed.
    // The camera interface above shares the vendor and product but not the class.
    tree.UsbInterface(PhoneMux, "05ac", "12a8", "ff/fe/02", "01", "Apple USB Multiplexor");
    tree.Link("bus/usb/devices/1-1", PhoneFolder);
    tree.Link("bus/usb/devices/1-1:1.0", PhoneFolder + "/1-1:1.0");
    tree.Link("bus/usb/devices/1-1:1.1", PhoneMux);
}

} // namespace

TEST(UsbInterfaceListingTest, ListsThePhonesMultiplexingInterfaceOnly)
{
    SysfsTree tree;
    AddPhone(tree);
    // The same interface class under another vendor is not the phone's.
    tree.UsbDevice("devices/pci0000:00/usb2/2-1", "1234", "0001", "Other", 1);
    // Same class triple as the phone's interface but vendor 1234, so a match on the class alone
    // would give two records instead of one.
    tree.UsbInterface("devices/pci0000:00/usb2/2-1/2-1:1.0", "1234", "0001", "ff/fe/02", "00", "");
    tree.Link("bus/usb/devices/2-1:1.0", "devices/pci0000:00/usb2/2-1/2-1:1.0");

    const auto records = Autodetect::ListUsbInterfaces(tree.Reader(), Autodetect::IPhoneMultiplexingInterface);

    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, 2);
    // The friendly name is the product text of the parent device, while the description is the
    // interface's own text.
    EXPECT_EQ(records[0].friendlyName, u"iPhone");
    EXPECT_EQ(records[0].description, u"Apple USB Multiplexor");
    // The hexadecimal digits come out in upper case although the tree holds 05ac and 12a8, and
    // MI_01 carries the interface number of PhoneMux.
    EXPECT_EQ(records[0].hardwareId, u"USB\\VID_05AC&PID_12A8&REV_0510&MI_01");
    EXPECT_TRUE(records[0].address.empty());
    EXPECT_TRUE(records[0].classGuid.empty());
    // The key the removal event carries is the interface's real sysfs path, in its own case.
    EXPECT_EQ(records[0].devicePath, Platform::Utf8ToUtf16(tree.Path(PhoneMux)));
}

TEST(UsbInterfaceListingTest, NamelessPhoneIsListedAndRemovedPhoneIsNot)
{
    SysfsTree tree;
    AddPhone(tree, "");
    auto records = Autodetect::ListUsbInterfaces(tree.Reader(), Autodetect::IPhoneMultiplexingInterface);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].friendlyName.empty());

    // Only the device folder is named here, not the links under bus/usb/devices, so the listing
    // has to cope with entries whose device has gone.
    tree.Remove(PhoneFolder);
    records = Autodetect::ListUsbInterfaces(tree.Reader(), Autodetect::IPhoneMultiplexingInterface);
    EXPECT_TRUE(records.empty());
}

TEST(UsbInterfaceListingTest, MissingBusGivesNoDevicesAndAFailingReadSkipsOneEntry)
{
    SysfsTree tree;
    EXPECT_TRUE(Autodetect::ListUsbInterfaces(tree.Reader(), Autodetect::IPhoneMultiplexingInterface).empty());

    // A reader that fails skips that entry only.
    AddPhone(tree);
    tree.UsbInterface("devices/orphan/3-1:1.0", "05ac", "12a8", "ff/fe/02", "00", "");
    tree.Link("bus/usb/devices/0-orphan", "devices/orphan/3-1:1.0");
    const auto sysfs = tree.Reader();
    // Throws for the orphan entry before reading it and hands the others to the real reader. Its
    // vendor and class equal the phone's, so the exception is what keeps it out.
    const Autodetect::RecordReader failing = [&sysfs](const std::string& entry, const std::u16string&) {
        if (entry.find("0-orphan") != std::string::npos)
            throw std::runtime_error("gone");
        return Autodetect::ReadUsbInterface(sysfs, Autodetect::IPhoneMultiplexingInterface, entry);
    };
    EXPECT_EQ(Autodetect::ListDeviceInterfaces(sysfs, tree.Path("bus/usb/devices"), failing, u"").size(), 1u);
}

// The accepted rows mark the filter's edges: "My Standard Modem" shows that the text must stand at
// the start, "standard modem" that case matters, and "Nokia Phone" that the maker's name alone
// does not reject a device.
TEST(UsbInterfaceListingTest, NameFilterDropsSystemModemsAndVirtualPorts)
{
    const struct {
        std::u16string name;
        bool accepted;
    } cases[] = {
        { u"iPhone", true },
        { u"", true },
        { u"Standard Modem over Bluetooth link", false },
        { u"My Standard Modem", true },
        { u"standard modem", true },
        { u"RIM Virtual Serial Port v2", false },
        { u"Nokia 6230 USB Modem", false },
        { u"Nokia Phone", true },
        { u"Modem by nokia", true },
        { u"PC Connectivity Bluetooth Modem", false },
    };
    for (const auto& entry : cases) {
        PluginManager::ConnectionInfo record;
        record.friendlyName = entry.name;
        EXPECT_EQ(Autodetect::IsAcceptedDevice(record), entry.accepted) << std::string(entry.name.begin(), entry.name.end());
    }
}
