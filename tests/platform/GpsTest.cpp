/*
 * Checks the GPS helpers: recognising a device by its name and drive, writing coordinates and
 * device times as text, splitting and converting strings, and keeping a work folder. Most tests
 * walk a table of inputs and expected results and print the input of a failing row. The locale and
 * TMPDIR are changed for the whole process, so both are restored before any result is checked.
 */
#include "platform/gps/Coordinates.h"
#include "platform/gps/GarminDevice.h"
#include "platform/gps/GarminTime.h"
#include "platform/gps/GpsText.h"
#include "platform/gps/WorkFolder.h"
#include "platform/text/Utf16.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <clocale>
#include <cmath>
#include <cstdlib>

namespace {

std::u16string Wide(const QString& text)
{
    return Platform::Utf8ToUtf16(text.toStdString());
}

void WriteFile(const QString& path)
{
    QFile file(path);
    // A fatal check is possible only because this function returns void; on failure it leaves this
    // helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Device/>");
}

// A drive root that holds the description file (or, with `asFolder`, a folder of that name).
QString MakeDriveRoot(const TempFolder& folder, const QString& name, bool withFile, bool asFolder = false)
{
    const QString root = folder.File(name);
    // Creates the root and the Garmin folder in one call, so a root without a description file
    // still has the folder around it.
    QDir().mkpath(root + "/Garmin");
    if (asFolder)
        QDir().mkpath(root + "/Garmin/GarminDevice.xml");
    else if (withFile)
        WriteFile(root + "/Garmin/GarminDevice.xml");
    return root;
}

} // namespace

TEST(GarminDeviceTest, NeedsTheExactNameAndAReadableDescriptionFile)
{
    TempFolder folder;
    const QString unit = MakeDriveRoot(folder, "unit", true);
    const QString empty = MakeDriveRoot(folder, "empty", false);
    const QString odd = MakeDriveRoot(folder, "odd", false, true);
    // The name must contain "Garmin" in exactly this case but at any place, and the root may end
    // in a slash. A folder named like the description file doesn't count as one.
    const struct {
        const char16_t* name;
        QString root;
        bool expected;
    } cases[] = {
        { u"Garmin eTrex USB Device", unit, true },
        { u"USB Garmin", unit + "/", true },
        { u"GARMIN eTrex USB Device", unit, false },
        { u"garmin eTrex", unit, false },
        { u"Generic Flash Disk", unit, false },
        { u"Garmin eTrex USB Device", empty, false },
        { u"Garmin eTrex USB Device", odd, false },
        { u"Garmin eTrex USB Device", folder.File("missing"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::IsGarminDevice(c.name, Wide(c.root)), c.expected)
            << Platform::Utf16ToUtf8(c.name) << " " << c.root.toStdString();
}

TEST(CoordinatesTest, AnglesAreWrittenAsDegreesMinutesAndSeconds)
{
    // The sign is dropped and the caller's letter is used. For 55.118972, 0.118972 * 60 gives
    // 7.138 minutes and 0.138 * 60 about 8.3 seconds. N and S pad the degrees with blanks, E and W
    // with zeros. The literals are split after the degree byte because a hex escape would
    // otherwise swallow the digits that follow.
    const struct {
        double degrees;
        char hemisphere;
        const char* expected;
    } cases[] = {
        { 55.118972, 'N',
            "N 55\xb0"
            "07'8.3''" },
        { -55.118972, 'S',
            "S 55\xb0"
            "07'8.3''" },
        { 8.5, 'E',
            "E008\xb0"
            "30'0.0''" },
        { -122.25, 'W',
            "W122\xb0"
            "15'0.0''" },
        { 0.0, 'N',
            "N  0\xb0"
            "00'0.0''" },
        { 15.24 / 3600, 'N',
            "N  0\xb0"
            "00'15.2''" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::CoordinateToText(c.degrees, c.hemisphere), c.expected) << c.degrees;

    // Semicircles divide 180 degrees into 2^31 parts, so 2^30 is 90 degrees and 2^29 is 45.
    EXPECT_EQ(Utils::SemicirclesToText(1 << 30, 'N'),
        "N 90\xb0"
        "00'0.0''");
    EXPECT_EQ(Utils::SemicirclesToText(-(1 << 29), 'W'),
        "W045\xb0"
        "00'0.0''");
    EXPECT_EQ(Utils::RadiansToText(M_PI / 2, 'N'),
        "N 90\xb0"
        "00'0.0''");
    EXPECT_EQ(Utils::RadiansToText(M_PI / 4, 'E'),
        "E045\xb0"
        "00'0.0''");
    // Written out in full, 1e300 has 301 digits; the text must stay bounded for such input too.
    EXPECT_LE(Utils::CoordinateToText(1e300, 'E').size(), 200u);
}

TEST(CoordinatesTest, PositionsJoinBothTextsAndTheDecimalDegrees)
{
    // Zero counts as S and W: N and E are chosen only for values above zero.
    EXPECT_EQ(Utils::PositionFromSemicircles(0, 0),
        "S  0\xb0"
        "00'0.0'' W000\xb0"
        "00'0.0''; 0, 0");
    // The arguments are latitude, then longitude, but the decimal pair after the semicolon has the
    // longitude first.
    EXPECT_EQ(Utils::PositionFromSemicircles(1 << 30, -(1 << 29)),
        "N 90\xb0"
        "00'0.0'' W045\xb0"
        "00'0.0''; -45, 90");
    EXPECT_EQ(Utils::PositionFromSemicircles(-(1 << 29), 1 << 30),
        "S 45\xb0"
        "00'0.0'' E090\xb0"
        "00'0.0''; 90, -45");
    EXPECT_EQ(Utils::PositionFromRadians(0, M_PI / 4),
        "S  0\xb0"
        "00'0.0'' E045\xb0"
        "00'0.0''; 45, 0");
    // The decimal part is rounded to 55.119, while the seconds come from the full value: 55.119
    // would give 8.4 instead of 8.3.
    EXPECT_EQ(Utils::PositionFromRadians(M_PI / 180 * 55.118972, -M_PI / 180 * 8.5),
        "N 55\xb0"
        "07'8.3'' W008\xb0"
        "30'0.0''; -8.5, 55.119");

    const std::u16string position = Platform::Utf8ToUtf16("N 90 W045; -45, 90");
    EXPECT_EQ(Utils::TextBeforeSemicolon(position), u"N 90 W045");
    EXPECT_EQ(Utils::TextAfterSemicolon(position), u"-45, 90");
}

TEST(CoordinatesTest, SemicolonHalvesOfShortTexts)
{
    // The first semicolon divides the text, and the second half skips one more character whatever
    // it is, so ";xy" gives "y". Without a semicolon both halves are empty.
    const struct {
        const char16_t* text;
        const char16_t* before;
        const char16_t* after;
    } cases[] = {
        { u"no separator", u"", u"" },
        { u"a;", u"a", u"" },
        { u"a; ", u"a", u"" },
        { u";xy", u"", u"y" },
        { u"a; b;c", u"a", u"b;c" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utils::TextBeforeSemicolon(c.text), c.before) << Platform::Utf16ToUtf8(c.text);
        EXPECT_EQ(Utils::TextAfterSemicolon(c.text), c.after) << Platform::Utf16ToUtf8(c.text);
    }
}

TEST(GarminTimeTest, SecondsSince1989AreWrittenInUtc)
{
    // Counting starts at 12/31/1989 00:00:00, so 86400 is the first day of 1990. Zero and the
    // largest 32-bit value stand for no time and give empty text. The last row passes 2^32 once
    // counted from 1970, so it needs 64-bit arithmetic.
    const struct {
        uint32_t time;
        const char* expected;
    } cases[] = {
        { 0, "" },
        { 4294967295u, "" },
        { 1, "12/31/1989 00:00:01" },
        { 86400, "01/01/1990 00:00:00" },
        { 1000000000, "09/08/2021 01:46:40" },
        { 4294967294u, "02/06/2126 06:28:14" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::GarminTimeToText(c.time), c.expected) << c.time;

    // UtcTime counts from 1970, unlike the text above: one day gives 2 January, and tm_year counts
    // from 1900. A null pointer gives no value.
    const int64_t day = 86400;
    const auto utc = Utils::UtcTime(&day);
    ASSERT_TRUE(utc.has_value());
    EXPECT_EQ(utc->tm_year, 70);
    EXPECT_EQ(utc->tm_mday, 2);
    EXPECT_FALSE(Utils::UtcTime(nullptr).has_value());
}

TEST(GpsTextTest, ZeroSeparatedTextsAndNumberFormats)
{
    // The empty text between the two zeros is skipped, and 'D' is dropped because no zero ends it.
    // A start inside a text yields its rest, and a start past the end yields nothing.
    const std::vector<uint8_t> bytes = { 'A', 0, 0, 'B', 'C', 0, 'D' };
    EXPECT_EQ(Utils::SplitZeroSeparated(bytes, 0), (std::vector<std::string> { "A", "BC" }));
    EXPECT_EQ(Utils::SplitZeroSeparated(bytes, 4), (std::vector<std::string> { "C" }));
    EXPECT_TRUE(Utils::SplitZeroSeparated(bytes, 6).empty());
    EXPECT_TRUE(Utils::SplitZeroSeparated(bytes, 100).empty());

    EXPECT_EQ(Utils::LetterAndNumberText('A', 7), "A007");
    EXPECT_EQ(Utils::LetterAndNumberText('B', 0), "B000");
    // Three digits are the minimum; longer numbers aren't cut.
    EXPECT_EQ(Utils::LetterAndNumberText('C', 65535), "C65535");
    EXPECT_EQ(Utils::FixedText(3.14159f, 8, 2), "    3.14");
    // The width is a minimum too: five characters stay whole in a width of 2.
    EXPECT_EQ(Utils::FixedText(-12.5f, 2, 1), "-12.5");
    EXPECT_EQ(Utils::ScientificText(1234.5f), "1.234500e+03");
}

TEST(GpsTextTest, NarrowToWideFollowsTheCurrentLocale)
{
    // Copied at once, because the next setlocale call may overwrite the string this pointer leads
    // to.
    const std::string previous = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    // The four-byte sequence lies outside the basic plane and must become a surrogate pair in
    // UTF-16.
    const std::u16string converted = Utils::NarrowToWide("Route \xd0\x94 \xf0\x9f\x98\x80");
    // 0xFF never occurs in valid UTF-8; conversion stops there and keeps what came before.
    const std::u16string cut = Utils::NarrowToWide("ok\xff tail");
    std::setlocale(LC_CTYPE, previous.c_str());
    EXPECT_EQ(converted, u"Route \u0414 \U0001F600");
    EXPECT_EQ(cut, u"ok");
}

TEST(WorkFolderTest, TempSubfolderIsCreatedAndOnlyItsFilesAreDeleted)
{
    TempFolder temporary;
    const char* previous = std::getenv("TMPDIR");
    // Copied before setenv, which may invalidate the pointer; afterwards previous only tells
    // whether the variable was set.
    const std::string saved = previous ? previous : "";
    setenv("TMPDIR", temporary.Path().toUtf8().constData(), 1);
    const std::u16string folder = Utils::MakeTempSubfolder(u"garmin_work");
    // Asking again for an existing folder must succeed and give the same path.
    const std::u16string again = Utils::MakeTempSubfolder(u"garmin_work");
    previous ? setenv("TMPDIR", saved.c_str(), 1) : unsetenv("TMPDIR");

    const QString path = temporary.File("garmin_work");
    EXPECT_EQ(folder, Wide(path));
    EXPECT_EQ(again, folder);
    ASSERT_TRUE(QFileInfo(path).isDir());
    WriteFile(path + "/track.gpx");
    // A default QDir listing leaves out dot files, so this one would survive a deletion built on
    // it.
    WriteFile(path + "/.hidden");
    QDir().mkpath(path + "/inner");
    WriteFile(path + "/inner/kept.gpx");

    EXPECT_TRUE(Utils::DeleteFolderFiles(folder));
    EXPECT_FALSE(QFileInfo::exists(path + "/track.gpx"));
    EXPECT_FALSE(QFileInfo::exists(path + "/.hidden"));
    EXPECT_TRUE(QFileInfo::exists(path + "/inner/kept.gpx"));
    // A folder that isn't there has nothing to delete and counts as success.
    EXPECT_TRUE(Utils::DeleteFolderFiles(Wide(temporary.File("missing"))));
}
