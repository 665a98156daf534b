/*
 * Checks the number formatting used during a crash and the wording of system errors against the
 * standard library.
 */
#include "mvc/crash/CrashHelperLaunch.h"
#include "mvc/crash/helper/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace {

TEST(CrashTextTest, DecimalsWrittenInTheSignalHandlerMatchTheLibrary)
{
    for (const long value : { 0L, 7L, 10L, 4194304L, -42L, LONG_MAX, LONG_MIN }) {
        // Room for LONG_MIN: a sign, 19 digits and the closing null.
        char text[21];
        VKRNamespace::CrashHelperLaunch::FormatDecimal(value, text);
        EXPECT_EQ(std::string(text), std::to_string(value));
    }
}

TEST(CrashTextTest, SystemErrorTextIsTheSystemsOrTheFallbackForAnUnknownCode)
{
    EXPECT_EQ(VKRNamespace::SystemErrorText(EACCES), QString::fromUtf8(std::strerror(EACCES)));
    // No system error has this number, so the fallback text must carry it.
    EXPECT_EQ(VKRNamespace::SystemErrorText(100000), "Can't format message from error code = 100000");
}

} // namespace
