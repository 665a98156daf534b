// The port listing over a sysfs tree whose attribute and uevent files hold the fuzzer's bytes: a USB serial port
// behind one interface of a USB device. Pieces of the input, separated by 0 bytes, fill the files in the order of
// AttributeFiles; the piece after them is a modem's hardware identifier, the last a uevent key.
#include "autodetect/PortListing.h"
#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/ScratchFolder.h"

#include <array>
#include <filesystem>

namespace {

const std::string Device = "devices/usb1/1-2";
const std::string Interface = Device + "/1-2:1.0";
const std::string Port = Interface + "/ttyUSB0";

const std::array<const char*, 12> AttributeFiles { "uevent", "idVendor", "idProduct", "bcdDevice", "bNumInterfaces", "product",
    "1-2:1.0/uevent", "1-2:1.0/bInterfaceClass", "1-2:1.0/bInterfaceNumber", "1-2:1.0/interface", "1-2:1.0/ttyUSB0/type",
    "1-2:1.0/ttyUSB0/uevent" };

// The links the kernel makes: the class entry to the port, the port to its device (the interface).
void MakeLinks()
{
    namespace fs = std::filesystem;
    const fs::path root(ScratchFolder());
    fs::create_directories(root / Port);
    fs::create_directories(root / "class/tty");
    fs::create_directory_symlink(root / Port, root / "class/tty/ttyUSB0");
    fs::create_directory_symlink(root / Interface, root / Port / "device");
}

std::u16string Widened(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool linked = (MakeLinks(), true);
    (void)linked;
    FuzzInput input(data, size);
    for (const char* file : AttributeFiles)
        WriteScratchFile(Device + "/" + file, input.TakeUntil(0));
    PluginManager::ConnectionInfo modem;
    modem.hardwareId = Widened(input.TakeUntil(0));
    const std::string key = input.TakeRest();

    const Autodetect::SysfsReader sysfs(ScratchFolder());
    // The listings read the whole tree each; these two reach every reader of the files between them.
    for (const auto& port : Autodetect::ListNonDiagnosticPorts(sysfs)) {
        if (port.devicePath != u"/dev/ttyUSB0")
            __builtin_trap();
    }
    PluginManager::ConnectionInfo found;
    Autodetect::FindModemDiagnosticPort(modem, found, sysfs);
    sysfs.ReadUeventValue(sysfs.PathOf(Device), key);
    return 0;
}
