#pragma once

#include <string>

namespace Oblin {

// The settings key that keeps the software identifier.
inline const char* const SoftwareIdSettingName = "SOFTWARE_GUID";

// The identifier of this installation for the user: a random UUID made on the first request and kept
// in the user's settings, so that every later request gives the same text.
std::string SoftwareId();

} // namespace Oblin
