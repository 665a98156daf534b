#pragma once

#include <cstdint>
#include <string>

namespace Utils {

// An angle as degrees, minutes and seconds behind its hemisphere letter, with the Latin-1 degree
// sign (byte 176): "N 55°07'8.3''" for latitudes, "E008°30'0.0''" for "E" and "W". The sign of the
// angle is dropped; the letter tells the side. At most 200 characters.
std::string CoordinateToText(double degrees, char hemisphere);
// The same for Garmin semicircles (2^31 stand for 180 degrees) and for radians.
std::string SemicirclesToText(int32_t semicircles, char hemisphere);
std::string RadiansToText(double radians, char hemisphere);

// "<latitude text> <longitude text>; <longitude degrees>, <latitude degrees>"; zero counts as south and
// west. The two halves are what TextBeforeSemicolon and TextAfterSemicolon take apart again.
std::string PositionFromSemicircles(int32_t latitude, int32_t longitude);
std::string PositionFromRadians(double latitude, double longitude);

// The text before the first ";", empty when there is none.
std::u16string TextBeforeSemicolon(const std::u16string& text);
// The text after the first ";" and the one character (the blank) that follows it; empty when there is
// no ";" or nothing follows it.
std::u16string TextAfterSemicolon(const std::u16string& text);

} // namespace Utils
