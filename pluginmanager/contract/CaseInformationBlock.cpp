/*
 * Finds a slot in one flat block by the same arithmetic for storing and reading.
 */
#include "pluginmanager/contract/CaseInformationBlock.h"

#include "pluginmanager/contract/TextField.h"

namespace PluginManager {

CaseInformationBlock::CaseInformationBlock()
{
    units_.fill(0);
}

void CaseInformationBlock::Set(Slot slot, const std::u16string& text)
{
    // Slot 2 starts at unit 2 * 2048 = 4096.
    StoreText(units_.data() + slot * SlotLength, SlotLength, text);
}

std::u16string CaseInformationBlock::Read(const char16_t* block, Slot slot)
{
    return ReadText(block + slot * SlotLength, SlotLength);
}

} // namespace PluginManager
