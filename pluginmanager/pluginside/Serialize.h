#pragma once

#include <cstdint>
#include <vector>

namespace PluginManager {

// The bytes of a fixed-size value as they lie in memory; for int32_t, int64_t, double and DateTime.
template <typename T> std::vector<uint8_t> Serialize(const T& value);

// A value from the first sizeof(T) bytes of a range; later bytes are ignored and a DateTime is not
// range-checked. Throws std::runtime_error "[DeSerialize]: Buffer size is too small" for a short range.
template <typename T> T DeSerialize(const uint8_t* first, const uint8_t* last);

template <typename T> T DeSerialize(const std::vector<uint8_t>& bytes)
{
    return DeSerialize<T>(bytes.data(), bytes.data() + bytes.size());
}

} // namespace PluginManager
