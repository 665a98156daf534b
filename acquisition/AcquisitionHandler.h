#pragma once

#include "pluginmanager/contract/SessionCallbacks.h"

#include <atomic>
#include <memory>

namespace Model {
class DatabaseModel;
}

namespace Acquisition {

class IAcquisitionManager;

// The process-wide object behind the acquisition table: its entries reach the open case and the
// acquisition manager through it. Every entry catches what goes wrong, logs it and answers its failure
// value, so that no exception unwinds into a plug-in through a C entry.
class AcquisitionHandler {
public:
    // The single handler, made on the first call; it lives until the process exits.
    static std::shared_ptr<AcquisitionHandler> Instance();

    AcquisitionHandler(const AcquisitionHandler&) = delete;
    AcquisitionHandler& operator=(const AcquisitionHandler&) = delete;

    // Throws std::runtime_error "[AcquisitionHandler::GetModel()]: Model doesn't set!" when none is set.
    Model::DatabaseModel* GetModel() const;
    void SetModel(Model::DatabaseModel* model);
    // Throws std::runtime_error "[AcquisitionHandler::GetManager()]: Manager doesn't set!" when none is set.
    IAcquisitionManager* GetManager() const;
    void SetManager(IAcquisitionManager* manager);
    // Called by a manager that goes: the entries no longer reach it (another manager set since stays).
    void ForgetManager(IAcquisitionManager* manager);
    // Records the plug-in identifier for the case's root item; without a root item nothing is touched.
    void AddInternalInfo(int pluginId);
    // Commits what the calling thread's writes left running in the case (the last file group, a grid
    // never ended), so that a session's work is durable when it ends and before the examiner is asked
    // anything. Without a case nothing happens.
    void EndWrites();
    // The acquisition table; it never changes.
    const PluginManager::SessionCallbacks* GetTable() const;

private:
    AcquisitionHandler();

    // Written before a worker starts, only read while it runs.
    Model::DatabaseModel* model_ = nullptr;
    // Also cleared when the manager goes, which a plug-in's own thread may race.
    std::atomic<IAcquisitionManager*> manager_ { nullptr };
    PluginManager::SessionCallbacks table_;
};

} // namespace Acquisition
