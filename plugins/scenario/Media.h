#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Scenario::Media {

// The bytes of a tiny real picture or video by its name ("png", "gif", "mp4"); null for another name.
const std::vector<uint8_t>* Find(const std::string& name);

} // namespace Scenario::Media
