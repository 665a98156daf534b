#pragma once

#include "platform/tracing/Cryptor.h"

#include <QString>

#include <optional>

namespace Tracer {

// The settings key that holds the log scrambler key as 20 hexadecimal digits.
inline const char* const ScramblerKeySettingName = "LOG_SCRAMBLER_KEY";

// Parses 20 hexadecimal digits; anything else gives nothing.
std::optional<ScramblerKey> ParseScramblerKey(const QString& text);
// The key from the program's settings store, or the built-in key when none is set.
ScramblerKey ScramblerKeyFromSettings();

} // namespace Tracer
