#pragma once

#include <QByteArray>

#include <cstdint>

namespace PluginManager {
class INStream;
}

namespace Utils {

// The first bytes of a stored file, at most maxBytes of them, read from its start; empty for an empty file. The
// file's whole size goes to size when it is given: more than the bytes read for a file cut short.
QByteArray ReadStreamData(PluginManager::INStream& stream, int maxBytes, int64_t* size = nullptr);

} // namespace Utils
