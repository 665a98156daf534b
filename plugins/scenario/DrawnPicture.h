#pragma once

#include <cstdint>
#include <vector>

namespace Scenario {

// A JPEG picture of the size drawn from the seed as SCENARIO.md describes ("picture" content): the same seed
// always gives the same pixels. Throws std::runtime_error when the picture cannot be encoded.
std::vector<uint8_t> DrawPicture(int32_t width, int32_t height, uint32_t seed);

} // namespace Scenario
