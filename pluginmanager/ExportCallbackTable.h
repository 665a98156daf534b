#pragma once

#include "pluginmanager/contract/SessionCallbacks.h"

#include <QString>

namespace PluginManager {

// What the export table's entries need of the export manager: where the document goes and who shows the
// plug-in's progress. Both are called on the export thread.
class IExportHost {
public:
    virtual ~IExportHost();
    virtual QString GetExportPath() const = 0;
    virtual void OnExportProgress(const QString& text) = 0;
};

// The host whose path and progress the export entries use; set before an export starts.
void SetExportHost(IExportHost* host);
// The export table: progress, the two reserved entries and the destination; the others are null. Every
// entry catches what goes wrong, logs it and answers 0.
ExportCallbacks MakeExportCallbacks();

} // namespace PluginManager
