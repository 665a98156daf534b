/*
 * Finds USB devices by listing sysfs afresh each time, not by trusting what an event carries.
 * Registered pairs tie an interface class to the enumerator that receives its devices. The
 * start-up scan takes the same path as an arrival, once per pair, and device-path lookups walk the
 * same pairs without reporting anything. The pairs must be complete when construction ends.
 */
#include "autodetect/UsbEnumerator.h"

#include "autodetect/DeviceInterfaceListing.h"
#include "autodetect/ResultEnumerator.h"
#include "autodetect/UsbInterfaceListing.h"
#include "platform/tracing/Tracer.h"
#include "pluginmanager/contract/PluginId.h"

#include <exception>

namespace Autodetect::Connection {

AUsbEnumerator::AUsbEnumerator(SysfsReader sysfs)
    : sysfs_(std::move(sysfs))
{
}

void AUsbEnumerator::AddPair(const UsbInterfaceClass& interfaceClass, std::shared_ptr<IEnumerator> enumerator)
{
    pairs_.push_back(GTPair { interfaceClass, std::move(enumerator) });
}

void AUsbEnumerator::Collect(const DeviceInfo&)
{
    for (const auto& pair : pairs_)
        OnInterfaceArrival(pair.interfaceClass);
}

// An exception from the listing or from the paired enumerator ends this arrival with a log line
// and goes no further, so the start-up scan still goes on to its next class.
void AUsbEnumerator::OnInterfaceArrival(const UsbInterfaceClass& interfaceClass)
{
    try {
        for (const auto& pair : pairs_) {
            if (pair.interfaceClass != interfaceClass)
                continue;
            for (const auto& record : ListUsbInterfaces(sysfs_, pair.interfaceClass))
                pair.enumerator->Collect(DeviceInfo(record.devicePath, record.friendlyName, 0, record));
        }
    } catch (const std::exception&) {
        Tracer::PrintErrorSync("ERROR: in detection");
    }
}

std::u16string AUsbEnumerator::GetDevicePath(const std::u16string& description, const std::u16string& classGuid)
{
    std::u16string result;
    for (const auto& pair : pairs_) {
        try {
            result.clear();
            for (const auto& record : ListUsbInterfaces(sysfs_, pair.interfaceClass))
                if (Contains(record.description, description) || record.classGuid == classGuid)
                    result = record.devicePath;
        } catch (const std::exception&) {
            Tracer::PrintErrorSync("ERROR: in detection");
        }
    }
    return result;
}

UsbEnumerator::UsbEnumerator(ICollector* collector, SysfsReader sysfs)
    : AUsbEnumerator(std::move(sysfs))
{
    // Runs after the base constructor, so the sysfs reader is in place before the first class is
    // registered.
    AddPair(IPhoneMultiplexingInterface,
        std::make_shared<ResultEnumerator>(collector, PluginManager::PluginIdIPhoneUsb, u"iPhone USB Device"));
}

} // namespace Autodetect::Connection
