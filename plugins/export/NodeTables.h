#pragma once

#include "pluginmanager/contract/NodeCallbacks.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace WorkbookExport {

// The meanings a folder's child records carry.
enum ChildMeaning : int32_t { FolderMeaning = 2, SubFolderMeaning = 3, BinaryMeaning = 4, GridMeaning = 5 };

// One named property of a node.
struct Property {
    QString name;
    QString value;
};

// Reads of the evidence tree through the host's node tables. An entry that answers failure, or a missing
// entry, throws std::runtime_error; what the host's entries throw passes unchanged.
namespace NodeTables {

    QString NameOf(const PluginManager::INodeCallbacks& node);
    std::vector<Property> PropertiesOf(const PluginManager::INodeCallbacks& node);
    // A copy of the host's child records, which the host may reuse on its next call.
    std::vector<PluginManager::ChildData> ChildrenOf(const PluginManager::FolderCallbacks& folder);
    QStringList CaptionsOf(const PluginManager::GridCallbacks& grid);
    int32_t RowCountOf(const PluginManager::GridCallbacks& grid);
    // The row's cell texts as the examiner's table shows them; an empty cell gives an empty text.
    QStringList RowOf(const PluginManager::GridCallbacks& grid, int32_t index);

} // namespace NodeTables

} // namespace WorkbookExport
