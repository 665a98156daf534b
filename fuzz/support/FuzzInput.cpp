/*
 * Cuts pieces off the front of a buffer it does not own, by moving one position that all the
 * takers share and that never passes the size.
 */
#include "fuzz/support/FuzzInput.h"

#include <algorithm>

uint8_t FuzzInput::TakeByte()
{
    return Empty() ? 0 : data_[position_++];
}

uint16_t FuzzInput::TakeUint16()
{
    // Taken in a statement of its own because the operands of | have no fixed order; a lone last
    // byte 0x12 gives 0x1200.
    const uint8_t high = TakeByte();
    return static_cast<uint16_t>(high << 8 | TakeByte());
}

std::string FuzzInput::TakeUntil(uint8_t end)
{
    if (Empty())
        return {};
    const auto* begin = data_ + position_;
    const auto* last = data_ + size_;
    const auto* pieceEnd = std::find(begin, last, end);
    // From position 0, "ab;c" cut at ';' gives "ab" and position 3; with no end byte the position
    // stops at the size.
    position_ = static_cast<size_t>(pieceEnd - data_) + (pieceEnd == last ? 0 : 1);
    return std::string(begin, pieceEnd);
}

std::string FuzzInput::TakeRest()
{
    if (Empty())
        return {};
    std::string rest(data_ + position_, data_ + size_);
    position_ = size_;
    return rest;
}
