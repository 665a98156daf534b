#include "platform/win/Memory.h"

#include <cstring>
#include <stdexcept>

namespace Platform {

void ZeroMemoryChecked(void* address, size_t length)
{
    if (address == nullptr)
        throw std::runtime_error("<ZeroMemory> : null address passed");
    std::memset(address, 0, length);
}

int32_t AtomicIncrement(int32_t* counter)
{
    // The counter is a plain field of a record shared with plug-ins, so it cannot be a std::atomic.
    return __atomic_add_fetch(counter, 1, __ATOMIC_SEQ_CST);
}

} // namespace Platform
