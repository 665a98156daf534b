#pragma once

#include "pluginmanager/contract/ContractApi.h"

#include <cstdint>

namespace PluginManager {

class PluginInfo;

// A plug-in library's description of itself, and its hook on the sessions it serves.
class VKR_CONTRACT_API IPluginModule {
public:
    IPluginModule() = default;
    IPluginModule(const IPluginModule&) = delete;
    IPluginModule& operator=(const IPluginModule&) = delete;
    virtual ~IPluginModule();

    // Fills info and returns it.
    virtual PluginInfo* GetPluginInfo(PluginInfo* info) = 0;
    // The library's own handle (its dlopen handle), through which it reaches its resources.
    virtual void* GetLibraryHandle() = 0;
    // A session of the plug-in begins or ends; the token of the beginning comes back at the end.
    virtual int32_t OnSessionCreated() = 0;
    virtual void OnSessionDestroyed(int32_t token) = 0;
};

} // namespace PluginManager
