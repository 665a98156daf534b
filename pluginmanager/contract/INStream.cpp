#include "pluginmanager/contract/INStream.h"

#include <algorithm>
#include <climits>

namespace PluginManager {

int32_t INStream::Read(std::vector<unsigned char>& data)
{
    if (data.empty())
        return 0;
    // One read cannot copy more than its count can say.
    const auto count = static_cast<int32_t>(std::min<size_t>(data.size(), INT32_MAX));
    return Read(data.data(), count);
}

void INStream::Close()
{
}

INStream::~INStream() = default;

} // namespace PluginManager
