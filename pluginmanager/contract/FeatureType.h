#pragma once

#include <cstdint>

namespace PluginManager {

// Kinds of acquired content, as bit values; the host exports these item by item.
enum FeatureType : int32_t {
    FeatureTypePictures = 0x10,
    FeatureTypeMultimedia = 0x20,
    FeatureTypeRecoveredData = 0x80,
};

} // namespace PluginManager
