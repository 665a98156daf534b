#pragma once

#include "pluginmanager/pluginside/DateTime.h"

#include <string>

namespace Utilities::Common {

// yyyy-MM-dd hh:mm:ss with " GMT +4" or " GMT -5" for a zone; the year and its dash only when the year is
// not 0.
std::u16string DateTimeToString(const PluginManager::DateTime& value);

} // namespace Utilities::Common
