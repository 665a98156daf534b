/*
 * Turns angles in semicircles, radians or degrees into text, and takes a combined position text
 * apart again. Semicircles and radians are first scaled to degrees, and CoordinateToText alone
 * lays out degrees, minutes and seconds. The position functions choose the hemisphere letters from
 * the signs of the raw values, because the text itself carries no sign. No state is kept between
 * calls.
 */
#include "platform/gps/Coordinates.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace Utils {

namespace {

    // A full turn spans the 32-bit range, so 1073741824 gives 90 degrees and the lowest int32_t
    // gives -180.
    constexpr double DegreesPerSemicircle = 180.0 / 2147483648.0;
    constexpr double DegreesPerRadian = 57.29577951308232;
    constexpr size_t MaxCoordinateText = 200;

    double SemicirclesToDegrees(int32_t semicircles)
    {
        return semicircles * DegreesPerSemicircle;
    }

    std::string Position(double latitudeDegrees, double longitudeDegrees, char latitudeHemisphere, char longitudeHemisphere)
    {
        std::ostringstream text;
        // The numbers after the semicolon keep their sign and the stream's default six significant
        // digits, so 55.123456 appears as 55.1235.
        text << CoordinateToText(latitudeDegrees, latitudeHemisphere) << ' '
             << CoordinateToText(longitudeDegrees, longitudeHemisphere) << "; " << longitudeDegrees << ", " << latitudeDegrees;
        return text.str();
    }

} // namespace

std::string CoordinateToText(double degrees, char hemisphere)
{
    // The sign goes before rounding down, since floor would turn -8.5 into -9 instead of 8.
    const double absolute = std::fabs(degrees);
    const double wholeDegrees = std::floor(absolute);
    // Each fraction is carried to the next smaller unit: 55.125 leaves 0.125 * 60 = 7.5 minutes,
    // then 0.5 * 60 = 30 seconds, printed for 'N' as 55, 07 and 30.0.
    const double minutes = (absolute - wholeDegrees) * 60;
    const double wholeMinutes = std::floor(minutes);
    const double seconds = (minutes - wholeMinutes) * 60;
    // Longitudes run to three digits, so east and west fill the degrees with zeros.
    const bool eastOrWest = hemisphere == 'E' || hemisphere == 'W';
    const char* format = eastOrWest ? "%c%03.0f\xb0%02.0f'%03.1f''" : "%c%3.0f\xb0%02.0f'%03.1f''";
    char text[MaxCoordinateText + 1] = {};
    // A huge angle can have more digits than the buffer holds; snprintf then cuts the text and
    // still ends it with a zero.
    std::snprintf(text, sizeof text, format, hemisphere, wholeDegrees, wholeMinutes, seconds);
    return text;
}

std::string SemicirclesToText(int32_t semicircles, char hemisphere)
{
    return CoordinateToText(SemicirclesToDegrees(semicircles), hemisphere);
}

std::string RadiansToText(double radians, char hemisphere)
{
    return CoordinateToText(radians * DegreesPerRadian, hemisphere);
}

std::string PositionFromSemicircles(int32_t latitude, int32_t longitude)
{
    return Position(
        SemicirclesToDegrees(latitude), SemicirclesToDegrees(longitude), latitude > 0 ? 'N' : 'S', longitude > 0 ? 'E' : 'W');
}

std::string PositionFromRadians(double latitude, double longitude)
{
    return Position(
        latitude * DegreesPerRadian, longitude * DegreesPerRadian, latitude > 0 ? 'N' : 'S', longitude > 0 ? 'E' : 'W');
}

std::u16string TextBeforeSemicolon(const std::u16string& text)
{
    const size_t semicolon = text.find(u';');
    return semicolon == std::u16string::npos ? std::u16string() : text.substr(0, semicolon);
}

std::u16string TextAfterSemicolon(const std::u16string& text)
{
    const size_t semicolon = text.find(u';');
    // substr throws when its start lies past the end, so "a;" (1 + 2 > 2) is caught here, while
    // "a; " passes and gives an empty text.
    if (semicolon == std::u16string::npos || semicolon + 2 > text.size())
        return std::u16string();
    return text.substr(semicolon + 2);
}

} // namespace Utils
