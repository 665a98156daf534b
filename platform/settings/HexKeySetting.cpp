#include "platform/settings/HexKeySetting.h"

#include <QByteArray>
#include <QSettings>

namespace Platform {

std::optional<std::vector<uint8_t>> ParseHexKey(const QString& text, size_t size)
{
    const QByteArray digits = text.trimmed().toLatin1();
    const QByteArray bytes = QByteArray::fromHex(digits);
    // fromHex skips characters that are no digits, so the round trip is what proves the text clean.
    if (static_cast<size_t>(digits.size()) != size * 2 || static_cast<size_t>(bytes.size()) != size
        || bytes.toHex().toLower() != digits.toLower())
        return std::nullopt;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> ReadHexKeySetting(const char* name, const std::vector<uint8_t>& fallback)
{
    const QVariant value = QSettings().value(name);
    if (!value.isValid())
        return fallback;
    return ParseHexKey(value.toString(), fallback.size()).value_or(fallback);
}

} // namespace Platform
