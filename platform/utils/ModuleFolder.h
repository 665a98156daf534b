#pragma once

#include <string>

namespace Utilities {
namespace Common {

    // The folder of the running executable, without a final '/'.
    std::string GetModuleFolder();

} // namespace Common
} // namespace Utilities
