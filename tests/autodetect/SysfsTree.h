#pragma once

#include "autodetect/linux/SysfsReader.h"
#include "tests/support/TempFolder.h"

#include <string>

// A fixture sysfs tree in a folder of its own, laid out as the kernel lays out /sys.
class SysfsTree {
public:
    std::string Root() const { return folder_.Path().toStdString(); }
    std::string Path(const std::string& relative) const { return Root() + "/" + relative; }
    Autodetect::SysfsReader Reader() const { return Autodetect::SysfsReader(Root()); }

    // Writes an attribute file, creating its folders.
    void Attribute(const std::string& folder, const std::string& name, const std::string& value) const;
    // Makes `relative` a link to the folder `target` (both below the root), as the class and bus folders are.
    void Link(const std::string& relative, const std::string& target) const;
    void Remove(const std::string& relative) const;

    // A USB device folder with its vendor, product, revision 0510, product text (none when empty) and
    // number of interfaces.
    void UsbDevice(const std::string& folder, const std::string& vendor, const std::string& product,
        const std::string& productText, int interfaces) const;
    // A USB interface folder below its device: class triple in hex ("ff/fe/02"), number and text (none when empty).
    void UsbInterface(const std::string& folder, const std::string& vendor, const std::string& product,
        const std::string& classTriple, const std::string& number, const std::string& text) const;

private:
    TempFolder folder_;
};
