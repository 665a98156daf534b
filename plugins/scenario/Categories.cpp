/*
 * Looks up the content type's category and takes its first grid type and its file type; without a
 * category, both fields keep their default-constructed values.
 */
#include "plugins/scenario/Categories.h"

#include "pluginmanager/contract/ContentCategories.h"

namespace Scenario {

CategoryNodeTypes CategoryNodeTypesOf(int32_t contentType)
{
    const PluginManager::ContentCategory* category = PluginManager::ContentCategoryOf(contentType);
    CategoryNodeTypes types;
    if (category && category->gridTypeCount > 0)
        types.grid = category->gridTypes[0];
    if (category && category->fileType != PluginManager::NodeTypeNone)
        types.binary = category->fileType;
    return types;
}

} // namespace Scenario
