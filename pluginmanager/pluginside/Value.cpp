/*
 * Keeps a cell value as a type tag and a byte vector, and converts between those bytes and C++
 * types. Texts pass through SetText and ReadText, numbers and date-times through Serialize and
 * DeSerialize, and binary data is stored unchanged. The typed getters call CheckType before
 * touching the bytes, but Set and SetType can pair any tag with any bytes.
 */
#include "pluginmanager/pluginside/Value.h"

#include "platform/text/Utf16.h"
#include "platform/utils/TextConversion.h"
#include "pluginmanager/pluginside/Serialize.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace PluginManager {

Value::Value()
    : Value(std::u16string())
{
}

Value::Value(const std::u16string& text)
{
    // The tag has no initializer of its own; SetText gives both members their values.
    SetText(text, ValueText);
}

Value::Value(const std::string& text)
    : Value(Utilities::Common::WidenString(text))
{
}

Value::Value(int32_t value)
    : type_(ValueInt)
    , data_(Serialize(value))
{
}

Value::Value(int64_t value)
    : type_(ValueInt64)
    , data_(Serialize(value))
{
}

Value::Value(double value)
    : type_(ValueDouble)
    , data_(Serialize(value))
{
}

Value::Value(const DateTime& value)
    : type_(ValueDateTime)
    , data_(Serialize(value))
{
}

Value::Value(const std::vector<uint8_t>& bytes)
    : type_(ValueBinary)
    , data_(bytes)
{
}

Value::Value(std::vector<uint8_t>::const_iterator first, std::vector<uint8_t>::const_iterator last)
    : type_(ValueBinary)
    , data_(first, last)
{
}

void Value::SetText(const std::u16string& text, int32_t type)
{
    // Without a NUL, find gives npos, the largest size_t, and min falls back to the size. "ab"
    // gives 2, and so does "ab", NUL, "c".
    const auto length = std::min(text.find(u'\0'), text.size());
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * (length + 1));
    for (size_t i = 0; i < length; ++i) {
        // Low byte first: U+0416 is stored as 16 04, which ReadText joins again as 0x16 | 0x04 <<
        // 8.
        bytes.push_back(static_cast<uint8_t>(text[i] & 0xFF));
        bytes.push_back(static_cast<uint8_t>(text[i] >> 8));
    }
    // The terminator is part of the data, so the empty text holds two bytes and "ab" holds six.
    bytes.insert(bytes.end(), 2, 0);
    type_ = type;
    data_ = std::move(bytes);
}

std::u16string Value::ReadText() const
{
    std::u16string text;
    // Bytes given through Set may lack a terminator or have an odd length; the loop then stops at
    // the end and ignores a lone last byte.
    for (size_t i = 0; i + 1 < data_.size(); i += 2) {
        const auto unit = static_cast<char16_t>(data_[i] | (data_[i + 1] << 8));
        if (unit == u'\0') {
            break;
        }
        text.push_back(unit);
    }
    return text;
}

void Value::CheckType(int32_t type) const
{
    if (type_ != type) {
        throw std::runtime_error("Type error");
    }
}

void Value::SetText2(const std::u16string& text)
{
    SetText(text, ValueText2);
}

std::u16string Value::GetText2() const
{
    CheckType(ValueText2);
    return ReadText();
}

void Value::SetText3(const std::u16string& text)
{
    SetText(text, ValueText3);
}

std::u16string Value::GetText3() const
{
    CheckType(ValueText3);
    return ReadText();
}

void Value::SetBinary(const std::vector<uint8_t>& bytes)
{
    Set(bytes, ValueBinary);
}

const std::vector<uint8_t>& Value::GetBinary() const
{
    CheckType(ValueBinary);
    // The reference points into this value, so a later change to the value shows through it or
    // invalidates it.
    return data_;
}

void Value::SetPicture(const std::vector<uint8_t>& bytes)
{
    Set(bytes, ValuePicture);
}

const std::vector<uint8_t>& Value::GetPicture() const
{
    CheckType(ValuePicture);
    return data_;
}

int32_t Value::GetInt() const
{
    CheckType(ValueInt);
    // A matching tag does not prove the length. After SetType(ValueInt) on an empty text there are
    // two bytes, not four, and DeSerialize throws its own error.
    return DeSerialize<int32_t>(data_);
}

double Value::GetDouble() const
{
    CheckType(ValueDouble);
    return DeSerialize<double>(data_);
}

DateTime Value::GetDateTime() const
{
    CheckType(ValueDateTime);
    return DeSerialize<DateTime>(data_);
}

int64_t Value::GetInt64() const
{
    CheckType(ValueInt64);
    return DeSerialize<int64_t>(data_);
}

void Value::Set(const std::vector<uint8_t>& bytes, int32_t type)
{
    data_ = bytes;
    type_ = type;
}

int32_t Value::GetType() const
{
    return type_;
}

void Value::SetType(int32_t type)
{
    type_ = type;
}

const std::vector<uint8_t>& Value::GetData() const
{
    return data_;
}

std::u16string Value::ToString() const
{
    switch (type_) {
    case ValueText:
        return ReadText();
    case ValueInt:
        return Platform::Utf8ToUtf16(std::to_string(GetInt()));
    case ValueDateTime:
        return GetDateTime().ToString();
    default:
        throw std::runtime_error("Type error");
    }
}

bool Value::operator==(const Value& other) const
{
    // Compares representations, not meanings: an int 5 differs from an int64 5, and 0.0 differs
    // from -0.0.
    return type_ == other.type_ && data_ == other.data_;
}

bool Value::operator!=(const Value& other) const
{
    return !(*this == other);
}

void Value::swap(Value& other) noexcept
{
    std::swap(type_, other.type_);
    data_.swap(other.data_);
}

void swap(Value& first, Value& second) noexcept
{
    first.swap(second);
}

} // namespace PluginManager
