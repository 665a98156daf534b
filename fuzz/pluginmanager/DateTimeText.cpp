// Date-time texts that plug-ins read from devices: the first line is the format, the rest the text, each parsed
// in the narrow and the wide form.
#include "fuzz/support/FuzzInput.h"
#include "pluginmanager/pluginside/DateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const std::string format = input.TakeLine();
    const std::string text = input.TakeRest();
    const auto narrow = PluginManager::DateTime::FromString(text, format);
    const auto wide = PluginManager::DateTime::FromString(
        std::u16string(text.begin(), text.end()), std::u16string(format.begin(), format.end()));
    narrow.ToString();
    wide.ToString();
    return 0;
}
