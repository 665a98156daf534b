#pragma once

#include <cstdint>

namespace Platform {

// Lower or upper case in place by the Unicode simple case mappings; return the length handled.
// Narrow buffers hold UTF-8: a character changes only when its new form takes as many bytes, so that
// the length stays; malformed bytes stay as they are.
uint32_t CharLowerBuffA(char* buffer, uint32_t length);
uint32_t CharLowerBuffW(char16_t* buffer, uint32_t length);
uint32_t CharUpperBuffA(char* buffer, uint32_t length);
uint32_t CharUpperBuffW(char16_t* buffer, uint32_t length);

} // namespace Platform
