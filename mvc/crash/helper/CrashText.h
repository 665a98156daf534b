#pragma once

#include <QString>

namespace VKRNamespace {

// A text of the crash question or the error box: printf-style, cut to 254 characters.
QString FormatCrashText(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace VKRNamespace
