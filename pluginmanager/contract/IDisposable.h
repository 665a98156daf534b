#pragma once

#include "pluginmanager/contract/ContractApi.h"

namespace PluginManager {

// An object released through its virtual destructor, in whichever module made it.
class VKR_CONTRACT_API IDisposable {
public:
    IDisposable() = default;
    IDisposable(const IDisposable&) = delete;
    IDisposable& operator=(const IDisposable&) = delete;
    virtual ~IDisposable();
};

} // namespace PluginManager
