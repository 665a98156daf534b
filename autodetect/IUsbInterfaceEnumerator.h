#pragma once

#include "autodetect/IDevicePathEnumerator.h"
#include "autodetect/IEnumerator.h"
#include "autodetect/UsbInterfaceClass.h"

namespace Autodetect {

// The USB interface enumerator as the watcher drives it: Collect is its start-up scan, an arrival
// of an interface class lists the present devices of that class, and it answers device-path lookups.
// Called on the event thread (arrivals) and the GUI thread (scan, lookups).
class IUsbInterfaceEnumerator : public IEnumerator, public IDevicePathEnumerator {
public:
    virtual void OnInterfaceArrival(const UsbInterfaceClass& interfaceClass) = 0;
};

} // namespace Autodetect
