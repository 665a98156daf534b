/*
 * Feeds device events and mount changes through the mapping functions and checks which sink call
 * each one ends in. MapDeviceEvent or MapMountChanges turns raw input into changes,
 * DispatchDeviceChange hands each change to a sink, and the sink writes one text entry per call
 * into a journal that the tests compare. The same path is run with a sink that throws, to pin the
 * log lines around a dispatch and to show that the exception stays inside. Parsing of the USB
 * product and interface strings and the choice between udev and kernel events are tested on their
 * own.
 */
#include "autodetect/DeviceChange.h"
#include "tests/autodetect/Fakes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QFile>

using Autodetect::DeviceChange;
using Autodetect::DeviceEvent;

namespace {

// Writes each call as one journal entry; throws when told to.
class RecordingSink : public Autodetect::IDeviceChanged {
public:
    // Keeps a reference, so the journal must outlive the sink; the tests declare the journal first
    // for that reason.
    explicit RecordingSink(Journal& journal)
        : journal_(journal)
    {
    }
    void InterfaceArrival(const Autodetect::UsbInterfaceClass& interfaceClass) override
    {
        // std::to_string prints decimal, so the vendor that the product string gives in
        // hexadecimal as 5ac appears in the journal as 1452.
        Record("interface arrival " + std::to_string(interfaceClass.vendorId) + "/"
            + std::to_string(interfaceClass.interfaceClass) + "/" + std::to_string(interfaceClass.interfaceSubClass) + "/"
            + std::to_string(interfaceClass.interfaceProtocol));
    }
    void InterfaceRemoved(const std::u16string& path) override { Record("interface removed " + Narrow(path)); }
    void VolumeArrival(const std::u16string& volume) override { Record("volume arrival " + Narrow(volume)); }
    void VolumeRemoved(const std::u16string& volume) override { Record("volume removed " + Narrow(volume)); }
    void SimulatedDeviceArrival(const std::u16string& path) override { Record("simulated arrival " + Narrow(path)); }
    void SimulatedDeviceRemoved(const std::u16string& path) override { Record("simulated removed " + Narrow(path)); }

    // Switched on by a test after construction; from then on each call on the sink throws once its
    // entry is written.
    bool fail = false;

private:
    void Record(const std::string& entry)
    {
        // The entry goes in before the throw, so a failed call still leaves a trace. The failure
        // test counts on this when it expects two entries from two throwing calls.
        journal_.Add(entry);
        if (fail)
            throw std::runtime_error("disk listing failed");
    }
    Journal& journal_;
};

// Runs one event through mapping and dispatch and returns the sink's entry. An empty string means
// that no sink method was called, which is what the table expects for events that must be ignored.
// Just the first entry is returned, so a second call for the same event would not show here.
std::string Dispatched(const DeviceEvent& event)
{
    Journal journal;
    RecordingSink sink(journal);
    // An event that is no arrival or removal maps to an empty result, and dispatch is then
    // skipped.
    if (const auto change = Autodetect::MapDeviceEvent(event))
        Autodetect::DispatchDeviceChange(*change, sink);
    const auto entries = journal.Entries();
    return entries.empty() ? std::string() : entries.front();
}

// The sysfs path of a USB interface. Such interfaces have an empty device node in the table, so
// their removal is reported by this path, while block devices are reported by their node.
const char* const Interface = "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.2";

} // namespace

TEST(DeviceChangeTest, MapsMonitorEventsToArrivalsAndRemovals)
{
    // Each event lists action, subsystem, device type, device node, sysfs path, product string and
    // interface string, in that order. Block devices leave the last two empty. A block event
    // without a node and an interface string with two parts instead of three are both expected to
    // map to nothing.
    const struct {
        DeviceEvent event;
        std::string expected;
    } cases[] = {
        { { "add", "block", "disk", "/dev/sdb", "/sys/block/sdb", "", "" }, "volume arrival /dev/sdb" },
        { { "add", "block", "partition", "/dev/sdb1", "/sys/block/sdb/sdb1", "", "" }, "volume arrival /dev/sdb1" },
        // A card put into a reader comes as a change of the reader's disk.
        { { "change", "block", "disk", "/dev/sdc", "/sys/block/sdc", "", "" }, "volume arrival /dev/sdc" },
        { { "remove", "block", "partition", "/dev/sdb1", "/sys/block/sdb/sdb1", "", "" }, "volume removed /dev/sdb1" },
        { { "add", "usb", "usb_interface", "", Interface, "5ac/12a8/510", "255/254/2" }, "interface arrival 1452/255/254/2" },
        { { "remove", "usb", "usb_interface", "", Interface, "5ac/12a8/510", "255/254/2" },
            std::string("interface removed ") + Interface },
        // Actions and devices that are no arrival or removal.
        { { "bind", "usb", "usb_interface", "", Interface, "5ac/12a8/510", "255/254/2" }, "" },
        { { "change", "usb", "usb_interface", "", Interface, "5ac/12a8/510", "255/254/2" }, "" },
        { { "unbind", "block", "disk", "/dev/sdb", "/sys/block/sdb", "", "" }, "" },
        { { "move", "block", "disk", "/dev/sdb", "/sys/block/sdb", "", "" }, "" },
        { { "add", "block", "disk", "", "/sys/block/sdb", "", "" }, "" },
        { { "add", "usb", "usb_device", "/dev/bus/usb/001/004", "/sys/devices/usb1/1-1", "5ac/12a8/510", "" }, "" },
        { { "add", "usb", "usb_interface", "", Interface, "5ac/12a8/510", "255/254" }, "" },
        { { "add", "net", "", "", "/sys/devices/virtual/net/lo", "", "" }, "" },
    };
    // The streamed event fields name the failing row, since the expectation itself has the same
    // source position for the whole table.
    for (const auto& entry : cases)
        EXPECT_EQ(entry.expected, Dispatched(entry.event))
            << entry.event.action << " " << entry.event.subsystem << " " << entry.event.devType << " " << entry.event.devNode;
}

TEST(DeviceChangeTest, ParsesUsbInterfaceClasses)
{
    // The product's first part is the vendor in hexadecimal and must fit 16 bits: ffff passes as
    // 65535, 10000 would be 65536 and is refused. Its other parts are not needed, as the bare 5ac
    // shows. The interface string takes exactly three decimal numbers of one byte each, so 255
    // passes and 256 does not; a missing or empty part, a sign or a letter makes the whole parse
    // fail.
    const struct {
        const char* product;
        const char* interface;
        bool valid;
        Autodetect::UsbInterfaceClass expected;
    } cases[] = {
        { "5ac/12a8/510", "255/254/2", true, { 0x05AC, 0xFF, 0xFE, 0x02 } },
        { "ffff/1/0", "0/0/0", true, { 0xFFFF, 0, 0, 0 } },
        { "5ac", "8/6/80", true, { 0x05AC, 8, 6, 80 } },
        { "10000/1/0", "8/6/80", false, {} },
        { "5ac/12a8/510", "256/0/0", false, {} },
        { "5ac/12a8/510", "8/6", false, {} },
        { "5ac/12a8/510", "8/6/x", false, {} },
        { "5ac/12a8/510", "8//80", false, {} },
        { "5ac/12a8/510", "-1/6/80", false, {} },
        { "", "8/6/80", false, {} },
        { "zz/1/0", "8/6/80", false, {} },
    };
    for (const auto& entry : cases) {
        const auto parsed = Autodetect::ParseUsbInterfaceClass(entry.product, entry.interface);
        // An assertion rather than an expectation: a row whose validity is wrong ends the test,
        // and the streamed strings tell which one it was.
        ASSERT_EQ(entry.valid, parsed.has_value()) << entry.product << " " << entry.interface;
        if (parsed) {
            EXPECT_EQ(entry.expected, *parsed) << entry.product << " " << entry.interface;
        }
    }
}

TEST(DeviceChangeTest, MountChangesBecomeVolumeArrivalsAndRemovals)
{
    Journal journal;
    RecordingSink sink(journal);
    // The first list holds the nodes that were mounted, the second those that went. Arrivals come
    // out first, in list order, followed by the removals.
    for (const auto& change : Autodetect::MapMountChanges({ { "/dev/sdb1", "/dev/sdc1" }, { "/dev/sdd1" } }))
        Autodetect::DispatchDeviceChange(change, sink);
    EXPECT_EQ((std::vector<std::string> { "volume arrival /dev/sdb1", "volume arrival /dev/sdc1", "volume removed /dev/sdd1" }),
        journal.Entries());
}

TEST(DeviceChangeTest, LogsEachChangeAndAbsorbsTheSinksFailure)
{
    TestLog log("DeviceChangeTest");
    Journal journal;
    RecordingSink sink(journal);
    sink.fail = true;
    // Both events are mapped before anything is dispatched, so a mapping that fails ends the test
    // at the assertion instead of dereferencing an empty result.
    const auto removal = Autodetect::MapDeviceEvent({ "remove", "block", "disk", "/dev/sdb", "/sys/block/sdb", "", "" });
    const auto arrival
        = Autodetect::MapDeviceEvent({ "add", "usb", "usb_interface", "", Interface, "5ac/12a8/510", "255/254/2" });
    ASSERT_TRUE(removal && arrival);

    // The sink throws a std::runtime_error here; dispatch has to catch it and log its message, or
    // the caller's event loop would see it.
    EXPECT_NO_THROW(Autodetect::DispatchDeviceChange(*removal, sink));
    EXPECT_NO_THROW(Autodetect::DispatchDeviceChange(*arrival, sink));

    // Two entries prove that the sink was reached both times and that the first failure did not
    // keep the second change from being delivered.
    EXPECT_EQ(2u, journal.Entries().size());
    // The removal is dispatched first, so its block with 0x8004 and the volume type precedes the
    // arrival's block with 0x8000 and the interface type. The END lines must follow the ERROR
    // line, which shows that the log blocks are closed even when the sink throws.
    const std::vector<std::string> expected = {
        "Autodetect::NotifyWindow::WndProc [BEGIN]",
        "NotifyWindow::Received WM_DEVICECHANGE [BEGIN] (wParam = 0x8004)",
        "devicetype == DBT_DEVTYP_VOLUME",
        "ERROR: Processing WM_DEVICECHANGE failed (disk listing failed)",
        "NotifyWindow::Received WM_DEVICECHANGE [END]",
        "Autodetect::NotifyWindow::WndProc [END]",
        "Autodetect::NotifyWindow::WndProc [BEGIN]",
        "NotifyWindow::Received WM_DEVICECHANGE [BEGIN] (wParam = 0x8000)",
        "devicetype == DBT_DEVTYP_DEVICEINTERFACE",
        "ERROR: Processing WM_DEVICECHANGE failed (disk listing failed)",
        "NotifyWindow::Received WM_DEVICECHANGE [END]",
        "Autodetect::NotifyWindow::WndProc [END]",
    };
    // Lines that match none of the expected ones are dropped, so further logging does not break
    // the test. Order and repetition still count: an expected line logged once too often stays in
    // the list and makes the comparison fail.
    auto lines = log.Lines();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                    [&](const std::string& line) { return std::find(expected.begin(), expected.end(), line) == expected.end(); }),
        lines.end());
    EXPECT_EQ(expected, lines);
}

TEST(DeviceChangeTest, ListensToTheUdevDaemonOnlyWhenItRuns)
{
    TempFolder folder;
    // Only a path so far: the file does not exist until it is opened below, so the first answer
    // must be the kernel source, as it is for an empty path.
    const std::string control = folder.FileUtf8("control");
    EXPECT_STREQ("kernel", Autodetect::ChooseMonitorSource(control));
    EXPECT_STREQ("kernel", Autodetect::ChooseMonitorSource(""));
    QFile file(QString::fromStdString(control));
    // Opening for writing creates the file. Empty and closed, it is enough to turn the answer to
    // udev, so its presence decides and not its content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_STREQ("udev", Autodetect::ChooseMonitorSource(control));
}
