/*
 * Formats into a fixed stack buffer and converts the result from UTF-8.
 */
#include "mvc/crash/helper/CrashText.h"

#include <cstdarg>
#include <cstdio>

namespace VKRNamespace {

QString FormatCrashText(const char* format, ...)
{
    char text[256] = {};
    va_list arguments;
    va_start(arguments, format);
    // The size includes the terminator, so 254 bytes of text fit.
    std::vsnprintf(text, 255, format, arguments);
    va_end(arguments);
    return QString::fromUtf8(text);
}

} // namespace VKRNamespace
