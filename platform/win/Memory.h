#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// Fills the bytes with zero; throws std::runtime_error "<ZeroMemory> : null address passed" for null.
void ZeroMemoryChecked(void* address, size_t length);

// Adds one to the counter atomically and returns the new value.
int32_t AtomicIncrement(int32_t* counter);

} // namespace Platform
