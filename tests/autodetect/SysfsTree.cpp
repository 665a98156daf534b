/*
 * Writes the files, folders and links of an imitation /sys below a temporary folder. The USB
 * methods rest on Attribute, which makes missing folders itself, so a device and its interfaces
 * can be written in either order. They make no bus links; a caller adds those with Link.
 */
#include "tests/autodetect/SysfsTree.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// The uevent gives the interface class in decimal while the attribute files keep hex: "ff" becomes
// "255".
std::string Decimal(const std::string& hex)
{
    return std::to_string(std::strtoul(hex.c_str(), nullptr, 16));
}

// The kernel's uevent PRODUCT: vendor, product and revision in hex without leading zeros.
std::string UeventProduct(const std::string& vendor, const std::string& product)
{
    // "05ac" becomes "5ac"; text of zeros only keeps a single "0".
    auto hex = [](const std::string& text) {
        const auto first = text.find_first_not_of('0');
        return first == std::string::npos ? std::string("0") : text.substr(first);
    };
    return hex(vendor) + "/" + hex(product) + "/510";
}

} // namespace

void SysfsTree::Attribute(const std::string& folder, const std::string& name, const std::string& value) const
{
    std::filesystem::create_directories(Path(folder));
    // Opening truncates the file, so writing an attribute again replaces its value.
    std::ofstream(Path(folder + "/" + name)) << value << "\n";
}

void SysfsTree::Link(const std::string& relative, const std::string& target) const
{
    // The target is created if needed, so the link never starts out dangling and can be made
    // before the folder is filled.
    std::filesystem::create_directories(Path(target));
    std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
    std::filesystem::create_directory_symlink(Path(target), Path(relative));
}

void SysfsTree::Remove(const std::string& relative) const
{
    std::filesystem::remove_all(Path(relative));
}

void SysfsTree::UsbDevice(const std::string& folder, const std::string& vendor, const std::string& product,
    const std::string& productText, int interfaces) const
{
    Attribute(folder, "uevent", "DEVTYPE=usb_device\nPRODUCT=" + UeventProduct(vendor, product));
    Attribute(folder, "idVendor", vendor);
    Attribute(folder, "idProduct", product);
    Attribute(folder, "bcdDevice", "0510");
    // The kernel pads this number to two columns, hence the space before a single digit.
    Attribute(folder, "bNumInterfaces", " " + std::to_string(interfaces));
    if (!productText.empty())
        Attribute(folder, "product", productText);
}

void SysfsTree::UsbInterface(const std::string& folder, const std::string& vendor, const std::string& product,
    const std::string& classTriple, const std::string& number, const std::string& text) const
{
    // Relies on two digits for each part: "ff/fe/02" is cut at 0, 3 and 6, and the uevent then
    // says INTERFACE=255/254/2.
    const std::string interfaceClass = classTriple.substr(0, 2);
    const std::string subClass = classTriple.substr(3, 2);
    const std::string protocol = classTriple.substr(6, 2);
    Attribute(folder, "uevent",
        "DEVTYPE=usb_interface\nPRODUCT=" + UeventProduct(vendor, product) + "\nINTERFACE=" + Decimal(interfaceClass) + "/"
            + Decimal(subClass) + "/" + Decimal(protocol));
    Attribute(folder, "bInterfaceClass", interfaceClass);
    Attribute(folder, "bInterfaceSubClass", subClass);
    Attribute(folder, "bInterfaceProtocol", protocol);
    Attribute(folder, "bInterfaceNumber", number);
    if (!text.empty())
        Attribute(folder, "interface", text);
}
