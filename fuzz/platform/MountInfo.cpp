// The kernel's mount table, as the removable-disk detection reads it.
#include "platform/io/MountTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : Platform::ParseMountInfo(text))
        Platform::UnescapeMountField(entry.mountPoint);
    return 0;
}
