/*
 * Checks how serial ports are listed from a made-up sysfs tree and how a modem is matched to its
 * diagnostic port by USB vendor and product id. PortTree lays out the links and attributes, and
 * its Reader is passed to the listing functions in place of the real system. The diagnostic search
 * goes through the listed ports and compares the ids in their hardware id strings, which is why
 * the parsing of such strings is tested here too. Most expectations compare whole lists of names,
 * so a changed order fails as well.
 */
#include "autodetect/PortListing.h"
#include "autodetect/UsbHardwareId.h"
#include "platform/text/Utf16.h"
#include "tests/autodetect/SysfsTree.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Keeps the order of the records, so comparing the result also checks how the ports are sorted.
std::vector<std::u16string> FriendlyNames(const std::vector<PluginManager::ConnectionInfo>& records)
{
    std::vector<std::u16string> names;
    for (const auto& record : records)
        names.push_back(record.friendlyName);
    return names;
}

// A workstation with an on-board serial port, an absent serial-core port, a virtual console, a phone's
// diagnostic and modem ports over USB serial, a USB modem (CDC ACM) and a port the system names a standard modem.
class PortTree : public SysfsTree {
public:
    PortTree()
    {
        Attribute("devices/pnp0/00:00", "id", "PNP0501");
        Link("class/tty/ttyS0", "devices/pnp0/00:00/tty/ttyS0");
        Link("devices/pnp0/00:00/tty/ttyS0/device", "devices/pnp0/00:00");
        // A type other than 0 marks the port as present. ttyS1 below has type 0 and must not be
        // listed, although its links look the same.
        Attribute("devices/pnp0/00:00/tty/ttyS0", "type", "4");

        Link("class/tty/ttyS1", "devices/platform/serial8250/tty/ttyS1");
        Link("devices/platform/serial8250/tty/ttyS1/device", "devices/platform/serial8250");
        Attribute("devices/platform/serial8250/tty/ttyS1", "type", "0");

        // A console has no device link, unlike the real ports, and is expected in no list.
        Attribute("devices/virtual/tty/tty0", "dev", "4:0");
        Link("class/tty/tty0", "devices/virtual/tty/tty0");

        const std::string phone = "devices/pci0000:00/usb1/1-2";
        UsbDevice(phone, "1004", "6000", "LG Phone", 2);
        UsbInterface(phone + "/1-2:1.0", "1004", "6000", "ff/ff/ff", "00", "LGE Mobile USB Serial Port");
        UsbInterface(phone + "/1-2:1.1", "1004", "6000", "ff/ff/ff", "01", "LGE Mobile USB Modem");
        // A USB serial port has a folder of its own below the interface, while a CDC ACM port sits
        // directly in the interface folder. The listing has to find the interface from either
        // place.
        AddPort("ttyUSB0", phone + "/1-2:1.0/ttyUSB0");
        AddPort("ttyUSB1", phone + "/1-2:1.1/ttyUSB1");

        const std::string modem = "devices/pci0000:00/usb1/1-3";
        UsbDevice(modem, "04e8", "6601", "SAMSUNG CDMA Modem Diagnostic Serial Port", 2);
        // The interface has no name of its own, so the friendly name has to come from the product
        // name of the device above it.
        UsbInterface(modem + "/1-3:1.0", "04e8", "6601", "02/02/01", "00", "");
        AddPort("ttyACM0", modem + "/1-3:1.0");

        const std::string standard = "devices/pci0000:00/usb1/1-4";
        UsbDevice(standard, "0572", "1329", "Standard Modem", 1);
        UsbInterface(standard + "/1-4:1.0", "0572", "1329", "02/02/01", "00", "");
        AddPort("ttyACM1", standard + "/1-4:1.0");
    }

    void AddPort(const std::string& name, const std::string& deviceFolder) const
    {
        // The link from class/tty has to come first, because the path of the second link leads
        // through it.
        Link("class/tty/" + name, deviceFolder + "/tty/" + name);
        Link("class/tty/" + name + "/device", deviceFolder);
    }
};

} // namespace

TEST(PortListingTest, ListsPresentPortsWithTheirRecords)
{
    PortTree tree;
    const auto ports = Autodetect::ListPorts(u"", tree.Reader());

    // Sorted by tty name. ttyS0 has no descriptive name and appears as the bare port name; ttyS1,
    // tty0 and the standard modem on ttyACM1 are left out.
    EXPECT_EQ(FriendlyNames(ports),
        (std::vector<std::u16string> { u"SAMSUNG CDMA Modem Diagnostic Serial Port (ttyACM0)", u"ttyS0",
            u"LGE Mobile USB Serial Port (ttyUSB0)", u"LGE Mobile USB Modem (ttyUSB1)" }));
    const auto& acm = ports[0];
    // The CDC ACM modem has kind 2; the on-board port and the USB serial port have kind 1.
    EXPECT_EQ(acm.kind, 2);
    EXPECT_EQ(acm.devicePath, u"/dev/ttyACM0");
    // The sysfs ids are lower case (04e8) and come out in upper case; MI_00 comes from the
    // interface number.
    EXPECT_EQ(acm.hardwareId, u"USB\\VID_04E8&PID_6601&REV_0510&MI_00");
    EXPECT_EQ(acm.address, Platform::Utf8ToUtf16(tree.Path("devices/pci0000:00/usb1/1-3/1-3:1.0")));
    EXPECT_TRUE(acm.description.empty());
    EXPECT_TRUE(acm.classGuid.empty());
    EXPECT_EQ(ports[1].kind, 1);
    EXPECT_TRUE(ports[1].hardwareId.empty());
    EXPECT_EQ(ports[1].devicePath, u"/dev/ttyS0");
    EXPECT_EQ(ports[2].kind, 1);
    EXPECT_EQ(ports[2].hardwareId, u"USB\\VID_1004&PID_6000&REV_0510&MI_00");
    // The address is the folder of the port itself, one level below the interface; for ttyACM0
    // above it is the interface folder.
    EXPECT_EQ(ports[2].address, Platform::Utf8ToUtf16(tree.Path("devices/pci0000:00/usb1/1-2/1-2:1.0/ttyUSB0")));
}

TEST(PortListingTest, FilterIsCaseSensitive)
{
    PortTree tree;
    EXPECT_EQ(FriendlyNames(Autodetect::ListPorts(u"LGE Mobile", tree.Reader())),
        (std::vector<std::u16string> { u"LGE Mobile USB Serial Port (ttyUSB0)", u"LGE Mobile USB Modem (ttyUSB1)" }));
    EXPECT_TRUE(Autodetect::ListPorts(u"lge mobile", tree.Reader()).empty());
    // The standard modem stays hidden even when the filter names it exactly.
    EXPECT_TRUE(Autodetect::ListPorts(u"Standard Modem", tree.Reader()).empty());
}

TEST(PortListingTest, SplitsDiagnosticFromOtherPortsByName)
{
    PortTree tree;
    // The order is no longer that of the tty names: ttyUSB0 comes before ttyACM0, in line with the
    // friendly names. The next test but one relies on this.
    EXPECT_EQ(FriendlyNames(Autodetect::ListDiagnosticPorts(tree.Reader())),
        (std::vector<std::u16string> {
            u"LGE Mobile USB Serial Port (ttyUSB0)", u"SAMSUNG CDMA Modem Diagnostic Serial Port (ttyACM0)" }));
    EXPECT_EQ(FriendlyNames(Autodetect::ListNonDiagnosticPorts(tree.Reader())),
        (std::vector<std::u16string> { u"LGE Mobile USB Modem (ttyUSB1)", u"ttyS0" }));
}

TEST(PortListingTest, FindsTheDiagnosticPortOfAModem)
{
    PortTree tree;
    PluginManager::ConnectionInfo modem;
    // Differs from the port's id in case, revision and interface number (the port has REV_0510 and
    // MI_00). Only vendor and product have to agree.
    modem.hardwareId = u"usb\\vid_1004&pid_6000&rev_0000&mi_01";
    PluginManager::ConnectionInfo port;
    ASSERT_TRUE(Autodetect::FindModemDiagnosticPort(modem, port, tree.Reader()));
    EXPECT_EQ(port.devicePath, u"/dev/ttyUSB0");

    // The product id is off by one digit. Without a match the function returns false and must
    // leave the output record as it was.
    modem.hardwareId = u"USB\\VID_1004&PID_6001&REV_0000";
    PluginManager::ConnectionInfo untouched;
    EXPECT_FALSE(Autodetect::FindModemDiagnosticPort(modem, untouched, tree.Reader()));
    EXPECT_TRUE(untouched.devicePath.empty());
}

// A diagnostic port that names no vendor (its device gave none) is no match, and the search goes on past it.
TEST(PortListingTest, DiagnosticPortWithoutVendorIsSkipped)
{
    PortTree tree;
    // Takes the vendor from ttyUSB0, which comes first among the diagnostic ports. Its unreadable
    // id must not end the search before ttyACM0 is reached.
    tree.Remove("devices/pci0000:00/usb1/1-2/idVendor");
    PluginManager::ConnectionInfo modem;
    modem.hardwareId = u"USB\\VID_04E8&PID_6601&REV_0000";
    PluginManager::ConnectionInfo port;
    ASSERT_TRUE(Autodetect::FindModemDiagnosticPort(modem, port, tree.Reader()));
    EXPECT_EQ(port.devicePath, u"/dev/ttyACM0");

    // An id without vendor and product gives false here, although GetIdValue throws for such a
    // string.
    modem.hardwareId = u"COM1";
    EXPECT_FALSE(Autodetect::FindModemDiagnosticPort(modem, port, tree.Reader()));
}

TEST(PortListingTest, GetIdValueReadsUpToTheNextSeparator)
{
    // A value ends at the next & or underscore and is returned in upper case. An empty value is
    // still valid: in VID_&PID_9002 the separator follows the key at once.
    const struct {
        std::u16string key;
        std::u16string id;
        std::u16string value;
    } cases[] = {
        { u"VID_", u"USB\\VID_05C6&PID_9002&REV_0000", u"05C6" },
        { u"PID_", u"USB\\VID_05C6&PID_9002&REV_0000", u"9002" },
        { u"VID_", u"usb\\vid_05c6&pid_9002&rev_0000", u"05C6" },
        { u"VID_", u"USB\\VID_05C6_PID_9002", u"05C6" },
        { u"VID_", u"USB\\VID_&PID_9002", u"" },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(Autodetect::GetIdValue(entry.key, entry.id), entry.value);

    // Unreadable means that the key is missing or that no separator follows the value. PID_9002 at
    // the very end of the string therefore throws, while PID_9002&REV_0000 gives 9002.
    const struct {
        std::u16string key;
        std::u16string id;
    } unreadable[] = {
        { u"VID_", u"USB\\PID_9002&REV_0000" },
        { u"VID_", u"USB\\VID_05C6" },
        { u"PID_", u"USB\\VID_05C6&PID_9002" },
    };
    for (const auto& entry : unreadable)
        EXPECT_THROW(Autodetect::GetIdValue(entry.key, entry.id), std::runtime_error);
}

TEST(PortListingTest, SameVidPidIgnoresRevisionInterfaceAndCase)
{
    EXPECT_TRUE(Autodetect::HaveSameVidPid(u"USB\\VID_05C6&PID_9002&REV_0000&MI_01", u"usb\\vid_05c6&pid_9002&rev_1234"));
    // The two negative cases change one digit each, first in the product and then in the vendor,
    // so both parts are shown to count.
    EXPECT_FALSE(Autodetect::HaveSameVidPid(u"USB\\VID_05C6&PID_9002&REV_0000", u"USB\\VID_05C6&PID_9003&REV_0000"));
    EXPECT_FALSE(Autodetect::HaveSameVidPid(u"USB\\VID_05C6&PID_9002&REV_0000", u"USB\\VID_05C7&PID_9002&REV_0000"));
}
