/*
 * Copies values to and from raw bytes in the machine's own memory layout and byte order, with no
 * type tag or length added.
 */
#include "pluginmanager/pluginside/Serialize.h"

#include "pluginmanager/pluginside/DateTime.h"

#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace PluginManager {

template <typename T> std::vector<uint8_t> Serialize(const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    return std::vector<uint8_t>(bytes, bytes + sizeof(T));
}

template <typename T> T DeSerialize(const uint8_t* first, const uint8_t* last)
{
    static_assert(std::is_trivially_copyable_v<T>);
    // The order is tested first because a negative distance cast to size_t would become huge and
    // pass the size test. Bytes beyond sizeof(T) are ignored.
    if (last < first || static_cast<size_t>(last - first) < sizeof(T)) {
        throw std::runtime_error("[DeSerialize]: Buffer size is too small");
    }
    T value {};
    // Copied, not read through a cast pointer, because the buffer need not be aligned for T.
    std::memcpy(&value, first, sizeof(T));
    return value;
}

// The template bodies are visible only here, so another type needs its own instantiations in this
// list to link.
template std::vector<uint8_t> Serialize<int32_t>(const int32_t&);
template std::vector<uint8_t> Serialize<int64_t>(const int64_t&);
template std::vector<uint8_t> Serialize<double>(const double&);
template std::vector<uint8_t> Serialize<DateTime>(const DateTime&);
template int32_t DeSerialize<int32_t>(const uint8_t*, const uint8_t*);
template int64_t DeSerialize<int64_t>(const uint8_t*, const uint8_t*);
template double DeSerialize<double>(const uint8_t*, const uint8_t*);
template DateTime DeSerialize<DateTime>(const uint8_t*, const uint8_t*);

} // namespace PluginManager
