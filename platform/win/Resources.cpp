/*
 * Reads embedded resources from a table that a module exports as a symbol. A lookup walks the
 * table for the id and type, and the loader then checks the entry before copying its bytes out, so
 * the caller's vector does not depend on the module staying loaded.
 */
#include "platform/win/Resources.h"

#include <cerrno>
#include <stdexcept>

namespace Platform {

namespace {

    [[noreturn]] void ThrowResourceError(const char* step, uint32_t id, int status)
    {
        // A missing resource 7 reads "Failed to find resource. id: 7, status: 2", as ENOENT is 2
        // on Linux.
        throw std::runtime_error(std::string(step) + "id: " + std::to_string(id) + ", status: " + std::to_string(status));
    }

    const ResourceEntry* FindResource(uint32_t id, const std::u16string& type, Module module)
    {
        const auto* table = static_cast<const ResourceEntry*>(
            GetProcAddress(module != nullptr ? module : GetExecutableModule(), ResourceTableSymbol));
        // A module without the symbol gives a null table, which skips the loop and counts as not
        // found. The type is compared by content, and the first match wins.
        for (const ResourceEntry* entry = table; entry != nullptr && entry->type != nullptr; ++entry)
            if (entry->id == id && type == entry->type)
                return entry;
        return nullptr;
    }

} // namespace

void LoadResourceData(uint32_t id, const std::u16string& type, Module module, std::vector<uint8_t>& data)
{
    const ResourceEntry* entry = FindResource(id, type, module);
    if (entry == nullptr)
        ThrowResourceError("Failed to find resource. ", id, ENOENT);
    if (entry->size == 0)
        ThrowResourceError("Failed to get resource. ", id, ENODATA);
    if (entry->data == nullptr)
        ThrowResourceError("Failed to get resource pointer. ", id, EFAULT);
    data.assign(entry->data, entry->data + entry->size);
}

} // namespace Platform
