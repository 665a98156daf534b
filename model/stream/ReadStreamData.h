#pragma once

#include <QByteArray>

namespace PluginManager {
class INStream;
}

namespace Utils {

// The whole content of a stored file, read from its start; empty for an empty file. Throws
// std::runtime_error "Stored file is too large to read at once." for a file that does not fit in
// one array.
QByteArray ReadStreamData(PluginManager::INStream& stream);

} // namespace Utils
