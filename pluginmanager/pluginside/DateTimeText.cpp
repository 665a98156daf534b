/*
 * Builds the text in narrow form from the stored fields, leaving out the milliseconds, and widens
 * it once at the end.
 */
#include "pluginmanager/pluginside/DateTimeText.h"

#include "platform/text/Utf16.h"

#include <cstdio>

namespace Utilities::Common {

std::u16string DateTimeToString(const PluginManager::DateTime& value)
{
    std::string text;
    if (value.GetYear() != 0) {
        text = std::to_string(value.GetYear()) + "-";
    }
    char clock[64];
    std::snprintf(clock, sizeof(clock), "%02d-%02d %02d:%02d:%02d", value.GetMonth(), value.GetDay(), value.GetHour(),
        value.GetMinute(), value.GetSecond());
    text += clock;
    if (value.GetTimezone() != 0) {
        // A negative zone brings its own minus sign from std::to_string, so -5 gives " GMT -5".
        text += value.GetTimezone() > 0 ? " GMT +" : " GMT ";
        text += std::to_string(value.GetTimezone());
    }
    return Platform::Utf8ToUtf16(text);
}

} // namespace Utilities::Common
