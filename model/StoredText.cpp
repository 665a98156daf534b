/*
 * Converts between QString and the stored bytes, and measures raw texts in the same form,
 * terminator included.
 */
#include "model/StoredText.h"

#include <cstring>
#include <string>
#include <vector>

namespace Model::StoredText {

int ByteCount(const char16_t* text)
{
    // For "ab" this is (2 + 1) * 2 = 6 bytes; null gives 2.
    return static_cast<int>((std::char_traits<char16_t>::length(OrEmpty(text)) + 1) * sizeof(char16_t));
}

const char16_t* OrEmpty(const char16_t* text)
{
    return text ? text : u"";
}

QByteArray Encode(const QString& text)
{
    // utf16() ends in a NUL, so one unit past size() may be read.
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), (text.size() + 1) * static_cast<int>(sizeof(char16_t)));
}

QString Decode(const QByteArray& bytes)
{
    // Whole units only: 5 bytes give 2, and the odd byte is ignored.
    const int units = bytes.size() / static_cast<int>(sizeof(char16_t));
    // Copied out, so that the code units are aligned whatever the bytes' address.
    std::vector<char16_t> codeUnits(static_cast<size_t>(units));
    if (units > 0)
        std::memcpy(codeUnits.data(), bytes.constData(), static_cast<size_t>(units) * sizeof(char16_t));
    int length = 0;
    while (length < units && codeUnits[static_cast<size_t>(length)] != 0)
        ++length;
    return QString::fromUtf16(codeUnits.data(), length);
}

} // namespace Model::StoredText
