/*
 * Finds the executable's folder by cutting its path at the last slash, which goes too.
 */
#include "platform/utils/ModuleFolder.h"

#include "platform/utils/Strings.h"
#include "platform/win/Modules.h"

namespace Utilities {
namespace Common {

    std::string GetModuleFolder()
    {
        return TextBeforeLast(Platform::GetModuleFileNameA(Platform::GetExecutableModule()), '/');
    }

} // namespace Common
} // namespace Utilities
