#pragma once

#include "autodetect/ICollector.h"
#include "autodetect/IUsbInterfaceEnumerator.h"
#include "autodetect/linux/SysfsReader.h"

#include <memory>
#include <vector>

namespace Autodetect::Connection {

// Finds the devices of registered USB interface classes: at start-up, at every arrival of a registered
// class (all present devices of the class are listed; the watcher silences the known ones), and for
// device-path lookups. Each class hands its devices to an enumerator of its own. Removals reach the
// watcher directly with the interface's sysfs path, the path the listing reports.
class AUsbEnumerator : public IUsbInterfaceEnumerator {
public:
    explicit AUsbEnumerator(SysfsReader sysfs);

    // The start-up scan: an arrival of every registered class, in registration order.
    void Collect(const DeviceInfo& device) override;
    void OnInterfaceArrival(const UsbInterfaceClass& interfaceClass) override;
    // The path of the last present device of the registered classes whose description contains the text or
    // whose class text equals `classGuid`; empty when none does.
    std::u16string GetDevicePath(const std::u16string& description, const std::u16string& classGuid) override;

protected:
    // Registers a class; only during construction, as the pairs are read from several threads afterwards.
    void AddPair(const UsbInterfaceClass& interfaceClass, std::shared_ptr<IEnumerator> enumerator);

private:
    struct GTPair {
        UsbInterfaceClass interfaceClass;
        std::shared_ptr<IEnumerator> enumerator;
    };

    std::vector<GTPair> pairs_;
    SysfsReader sysfs_;
};

// This program's USB devices: the iPhone's multiplexing interface, reported as "iPhone USB Device".
class UsbEnumerator : public AUsbEnumerator {
public:
    explicit UsbEnumerator(ICollector* collector, SysfsReader sysfs = SysfsReader());
};

} // namespace Autodetect::Connection
