#pragma once

#include "pluginmanager/contract/IPluginModule.h"
#include "pluginmanager/contract/PluginInfo.h"
#include "pluginmanager/contract/Session.h"

#include <string>

namespace Scenario {

// The description of a stand-in plug-in library: its identifier and name. Stand-ins carry no resources.
class StandinModule : public PluginManager::IPluginModule {
public:
    StandinModule(int32_t pluginId, std::u16string name)
        : pluginId_(pluginId)
        , name_(std::move(name))
    {
    }

    PluginManager::PluginInfo* GetPluginInfo(PluginManager::PluginInfo* info) override
    {
        info->SetId(pluginId_);
        info->SetVersion(1, 0);
        info->SetName(name_);
        return info;
    }
    void* GetLibraryHandle() override { return nullptr; }
    int32_t OnSessionCreated() override { return 0; }
    void OnSessionDestroyed(int32_t) override { }

private:
    int32_t pluginId_;
    std::u16string name_;
};

// A stand-in's session: it keeps the whole table it was made with, whose entries beyond the shared ones
// (questions, the import source) the plug-in calls itself.
template <typename Table> class StandinSession : public PluginManager::Session {
public:
    StandinSession(const int32_t hostVersion[HostVersionParts], PluginManager::IPluginModule* module, Table* table)
        : PluginManager::Session(hostVersion, module, table ? &table->Common : nullptr)
        , table_(table)
    {
    }

    Table* GetTable() const { return table_; }

private:
    Table* table_;
};

} // namespace Scenario
