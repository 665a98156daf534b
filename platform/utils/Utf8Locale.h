#pragma once

#include <string>

namespace Platform {

// The C library's character set of the current locale (LC_CTYPE), as nl_langinfo names it.
std::string LocaleCodeset();
bool LocaleCodesetIsUtf8();
// Narrow paths are UTF-8 throughout this system, and the database engine converts file names by the
// locale's character set, fixed at its first use. A locale from the environment whose character set is
// not UTF-8 (plain C, above all) gets C.UTF-8's character handling in its place; everything else of the
// locale stays. False when no UTF-8 character handling could be set.
bool UseUtf8Codeset();

} // namespace Platform
