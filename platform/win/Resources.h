#pragma once

#include "platform/win/Modules.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

// One resource a library carries: its type, its numeric id and its bytes.
struct ResourceEntry {
    const char16_t* type;
    uint32_t id;
    const uint8_t* data;
    size_t size;
};

// A library that carries resources exports, under this C name, an array of entries ended by one whose
// type is null, declared with VKR_EXPORT_RESOURCE_TABLE.
constexpr const char* ResourceTableSymbol = "vkr_resource_table";

// Copies the bytes of resource (type, id) of the module (null: the executable) into the vector.
// Throws std::runtime_error "Failed to find resource. ", "Failed to get resource. " (no bytes) or
// "Failed to get resource pointer. " followed by "id: <id>, status: <errno>".
void LoadResourceData(uint32_t id, const std::u16string& type, Module module, std::vector<uint8_t>& data);

} // namespace Platform

// Opens the definition of a library's resource table: VKR_EXPORT_RESOURCE_TABLE = { {...}, ..., {} };
// It stays exported when the library hides its other symbols.
#define VKR_EXPORT_RESOURCE_TABLE                                                                                                \
    extern "C" __attribute__((visibility("default"))) const ::Platform::ResourceEntry vkr_resource_table[];                      \
    const ::Platform::ResourceEntry vkr_resource_table[]
