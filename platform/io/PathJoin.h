#pragma once

#include <string>

namespace Platform {

// Joins a folder and a name with exactly one '/' between them; an empty folder gives the name alone.
std::string JoinPath(const std::string& folder, const std::string& name);
std::u16string JoinPath(const std::u16string& folder, const std::u16string& name);

} // namespace Platform
