#pragma once

#include <cstddef>
#include <vector>

namespace PluginManager {
class INStream;
}

namespace Fentrix {

// The first bytes of the stream, at most limit of them; the stream's position is put back afterwards.
std::vector<unsigned char> ReadStreamHead(PluginManager::INStream& stream, size_t limit);

} // namespace Fentrix
