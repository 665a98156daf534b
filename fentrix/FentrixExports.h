#pragma once

// The four exports of the file-type detection library (libFentrix.so beside the executable), one
// prototype each for the library and for the program that resolves them by name.

#include <cstdint>

namespace PluginManager {
class INStream;
}

namespace Fentrix {

// GetFileInfo writes type codes into an array of this many integers, which the caller zeroes.
constexpr int TypeSlots = 10;
// GetIconName writes a NUL-terminated name into a buffer of this many UTF-16 units.
constexpr int IconNameUnits = 300;

// The type codes that mean something to the program.
constexpr int32_t PictureType = 6;
constexpr int32_t MultimediaType = 7;

extern "C" {
typedef int32_t (*InitializeFunction)();
typedef int32_t (*DeinitializeFunction)();
// Reads the file through the stream and writes its type codes; the result names the file's kind for
// GetIconName.
typedef int32_t (*GetFileInfoFunction)(PluginManager::INStream* stream, int32_t* types);
typedef int32_t (*GetIconNameFunction)(int32_t fileInfo, char16_t* name);
}

} // namespace Fentrix
