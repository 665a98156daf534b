#pragma once

#include "autodetect/DeviceInfo.h"

namespace Autodetect {

// One step of a detection chain. Enumerators that scan run their start-up scan in Collect and
// ignore the record; the last step of a chain reports the record.
class IEnumerator {
public:
    IEnumerator() = default;
    IEnumerator(const IEnumerator&) = delete;
    IEnumerator& operator=(const IEnumerator&) = delete;
    virtual void Collect(const DeviceInfo& device) = 0;
    virtual ~IEnumerator() = default;
};

} // namespace Autodetect
