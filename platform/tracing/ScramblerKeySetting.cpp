/*
 * Builds the fixed-size scrambler key from hexadecimal text or from the settings store, passing
 * the built-in key along as the default.
 */
#include "platform/tracing/ScramblerKeySetting.h"

#include "platform/settings/HexKeySetting.h"

#include <algorithm>

namespace Tracer {

namespace {

    ScramblerKey ToScramblerKey(const std::vector<uint8_t>& bytes)
    {
        ScramblerKey key {};
        // Copies ten bytes without checking the vector's size, so callers must supply at least
        // that many; the parser is asked for exactly ten.
        std::copy_n(bytes.begin(), key.size(), key.begin());
        return key;
    }

} // namespace

std::optional<ScramblerKey> ParseScramblerKey(const QString& text)
{
    const auto bytes = Platform::ParseHexKey(text, ScramblerKey().size());
    if (!bytes)
        return std::nullopt;
    return ToScramblerKey(*bytes);
}

ScramblerKey ScramblerKeyFromSettings()
{
    const ScramblerKey& fallback = DefaultScramblerKey();
    return ToScramblerKey(
        Platform::ReadHexKeySetting(ScramblerKeySettingName, std::vector<uint8_t>(fallback.begin(), fallback.end())));
}

} // namespace Tracer
