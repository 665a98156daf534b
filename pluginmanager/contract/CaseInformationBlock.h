#pragma once

#include "pluginmanager/contract/ContractApi.h"

#include <array>
#include <cstddef>
#include <string>

namespace PluginManager {

// The case information that the host hands an export plug-in: fixed slots of UTF-16 text, each
// terminated, one after the other in one block.
class VKR_CONTRACT_API CaseInformationBlock {
public:
    enum Slot {
        CaseNumber,
        EvidenceNumber,
        DeviceInformation,
        Company,
        Examiner,
        Address1,
        Address2,
        City,
        State,
        Zip,
        Country,
        Phone,
        Fax,
        Email,
        ExaminerNotes,
        SlotCount
    };
    // Code units per slot, terminator included.
    static constexpr size_t SlotLength = 2048;
    static constexpr size_t Length = SlotCount * SlotLength;

    // Every slot empty.
    CaseInformationBlock();

    // Stores the text cut to SlotLength - 1 code units (never splitting a surrogate pair), terminated.
    void Set(Slot slot, const std::u16string& text);
    // The block as the plug-in receives it.
    const char16_t* Data() const { return units_.data(); }

    // The text of a slot of a received block, up to its terminator and never beyond the slot.
    static std::u16string Read(const char16_t* block, Slot slot);

private:
    std::array<char16_t, Length> units_;
};

} // namespace PluginManager
