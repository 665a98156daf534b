#include "platform/tracing/ScramblerKeySetting.h"

#include <QByteArray>
#include <QSettings>

namespace Tracer {

std::optional<ScramblerKey> ParseScramblerKey(const QString& text)
{
    const QByteArray digits = text.trimmed().toLatin1();
    const QByteArray bytes = QByteArray::fromHex(digits);
    ScramblerKey key{};
    if (digits.size() != static_cast<int>(key.size() * 2) || bytes.size() != static_cast<int>(key.size()) ||
        bytes.toHex().toLower() != digits.toLower())
        return std::nullopt;
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(bytes[static_cast<int>(i)]);
    return key;
}

ScramblerKey ScramblerKeyFromSettings()
{
    QSettings settings;
    const QVariant value = settings.value(ScramblerKeySettingName);
    // A malformed value must not make the logs unreadable: it falls back to the built-in key.
    return value.isValid() ? ParseScramblerKey(value.toString()).value_or(DefaultScramblerKey()) : DefaultScramblerKey();
}

} // namespace Tracer
