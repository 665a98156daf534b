/*
 * Checks whether the current locale's character set is UTF-8 and switches LC_CTYPE when it is not.
 */
#include "platform/utils/Utf8Locale.h"

#include <clocale>

#include <langinfo.h>

namespace Platform {

std::string LocaleCodeset()
{
    const char* codeset = nl_langinfo(CODESET);
    return codeset ? codeset : "";
}

bool LocaleCodesetIsUtf8()
{
    const std::string codeset = LocaleCodeset();
    return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8";
}

bool UseUtf8Codeset()
{
    if (LocaleCodesetIsUtf8())
        return true;
    // The codeset is read again, so success rests on the resulting state.
    return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && LocaleCodesetIsUtf8();
}

} // namespace Platform
