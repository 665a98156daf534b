#pragma once

#include "pluginmanager/pluginside/DateTime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PluginManager {

// Type tags of a cell value; the byte form of each is what the case stores.
enum ValueType : int32_t {
    ValueText = 1,
    ValueText2 = 2,
    ValueText3 = 3,
    ValueBinary = 4,
    ValuePicture = 5,
    ValueInt = 6,
    ValueDouble = 7,
    ValueDateTime = 8,
    ValueInt64 = 11,
};

// The typed value of one grid cell: a tag and the value's little-endian bytes. Texts are stored up to
// their first NUL, followed by one NUL unit. A typed getter throws std::runtime_error "Type error" when the
// tag differs.
class Value {
public:
    // The empty text.
    Value();
    Value(const std::u16string& text);
    // Each byte becomes one Latin-1 character.
    Value(const std::string& text);
    Value(int32_t value);
    Value(int64_t value);
    Value(double value);
    Value(const DateTime& value);
    // Binary data.
    Value(const std::vector<uint8_t>& bytes);
    Value(std::vector<uint8_t>::const_iterator first, std::vector<uint8_t>::const_iterator last);

    void SetText2(const std::u16string& text);
    std::u16string GetText2() const;
    void SetText3(const std::u16string& text);
    std::u16string GetText3() const;
    void SetBinary(const std::vector<uint8_t>& bytes);
    const std::vector<uint8_t>& GetBinary() const;
    void SetPicture(const std::vector<uint8_t>& bytes);
    const std::vector<uint8_t>& GetPicture() const;
    int32_t GetInt() const;
    double GetDouble() const;
    DateTime GetDateTime() const;
    int64_t GetInt64() const;

    // Stores bytes and tag as given, without checking that they fit.
    void Set(const std::vector<uint8_t>& bytes, int32_t type);
    int32_t GetType() const;
    void SetType(int32_t type);
    const std::vector<uint8_t>& GetData() const;

    // The text of a text, an int or a date-time value; throws "Type error" for the other tags.
    std::u16string ToString() const;

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const;
    void swap(Value& other) noexcept;

private:
    void SetText(const std::u16string& text, int32_t type);
    std::u16string ReadText() const;
    void CheckType(int32_t type) const;

    int32_t type_;
    std::vector<uint8_t> data_;
};

void swap(Value& first, Value& second) noexcept;

} // namespace PluginManager
