#pragma once

#include "autodetect/DeviceInfo.h"

#include <string>

namespace Autodetect {

// Where enumerators and the objects they drive report what they find; thread-safe.
class ICollector {
public:
    // A path already known is not reported again.
    virtual void Found(const DeviceInfo& device) = 0;
    // The path in any case: it is upper-cased before the lookup. An unknown path does nothing.
    virtual void Lost(const std::u16string& path) = 0;
    virtual ~ICollector() = default;
};

} // namespace Autodetect
