#pragma once

#include "pluginmanager/contract/SessionCallbacks.h"

#include <QString>

namespace Model {
class DatabaseModel;
}

namespace Acquisition {

class IAcquisitionManager;

// Builds the import table: the session entries and the password question of the acquisition table, the
// import source and the empty-case report. It keeps no state of its own: model, manager and internal
// information are those of the single AcquisitionHandler, the import path is one process-wide text.
class ImportHandler {
public:
    ImportHandler();
    virtual ~ImportHandler();
    ImportHandler(const ImportHandler&) = delete;
    ImportHandler& operator=(const ImportHandler&) = delete;

    // The whole import table, the empty-case report included; valid while this object lives.
    const PluginManager::ImportCallbacks* GetTable() const;

    Model::DatabaseModel* GetModel() const;
    void SetModel(Model::DatabaseModel* model);
    IAcquisitionManager* GetManager() const;
    void SetManager(IAcquisitionManager* manager);
    void AddInternalInfo(int pluginId);
    // The file or folder that the next import reads; set before the import starts.
    static void SetImportPath(const QString& path);

private:
    PluginManager::ImportCallbacks table_;
};

} // namespace Acquisition
