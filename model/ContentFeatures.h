#pragma once

#include <cstdint>

namespace Model::ContentFeatures {

// The content kind (one bit of a flag word) that an item's ICON code shows; 0 for codes of no kind.
uint32_t FlagOfIcon(uint32_t icon);

} // namespace Model::ContentFeatures
