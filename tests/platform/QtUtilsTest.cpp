/*
 * Checks the file helpers in temporary folders and at fixed system paths, and the text helpers
 * through tables of input and expected output. The file tests look at side effects as well as
 * results: choosing a name must create nothing, and a writability check must leave nothing visible
 * behind. The text tables likewise check what is written to the caller's variable or array, even
 * when the call fails.
 */
#include "platform/utils/QtFiles.h"
#include "platform/utils/QtText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <unistd.h>

TEST(QtFilesTest, MakeUniqueFileNameAlwaysNumbers)
{
    TempFolder temp;
    // Numbering starts at 1 even though the plain name "updates" is free.
    EXPECT_EQ(Utils::MakeUniqueFileName(temp.Path(), "updates"), temp.Path() + "/updates_1");
    ASSERT_TRUE(QDir().mkdir(temp.File("updates_1")));
    // The link's target does not exist, so a check that follows links would call the name free and
    // return updates_2.
    ASSERT_EQ(::symlink("/nonexistent", temp.FileUtf8("updates_2").c_str()), 0);
    EXPECT_EQ(Utils::MakeUniqueFileName(temp.Path(), "updates"), temp.Path() + "/updates_3") << "a dangling link is taken";
    EXPECT_EQ(Utils::MakeUniqueFileName(temp.Path(), "case", ".kr"), temp.Path() + "/case_1.kr");
    EXPECT_FALSE(QFile::exists(temp.File("case_1.kr"))) << "nothing is created";
}

TEST(QtFilesTest, FolderIsWritableWhenAProbeCanBeMadeAndRemovedInIt)
{
    TempFolder temp;
    ASSERT_TRUE(QDir().mkpath(temp.File("data/data")));
    EXPECT_TRUE(Utils::IsFolderWritable(temp.Path()));
    EXPECT_TRUE(Utils::IsFolderWritable(temp.File("case.kr"))) << "a file path is asked about its folder";
    EXPECT_TRUE(Utils::IsFolderWritable(temp.File("data/data/data.kr")));
    EXPECT_EQ(QDir(temp.Path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { "data" }) << "no probe is left";
    EXPECT_EQ(QDir(temp.File("data/data")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {});

    EXPECT_FALSE(Utils::IsFolderWritable(temp.File("missing/case.kr")));
    EXPECT_FALSE(Utils::IsFolderWritable(QString()));
    // The kernel's own file systems refuse new files even to root, so these rows hold whichever
    // user runs the tests.
    EXPECT_FALSE(Utils::IsFolderWritable("/proc/self"));
    EXPECT_FALSE(Utils::IsFolderWritable("/sys/kernel/case.kr"));
}

TEST(QtFilesTest, FileVersionIsTheBuildVersionOfTheRunningProgram)
{
    const QString expected
        = QString("%1.%2.%3.%4").arg(VKR_VERSION_MAJOR).arg(VKR_VERSION_MINOR).arg(VKR_VERSION_PATCH).arg(VKR_VERSION_TWEAK);
    // The link is resolved first because the version is expected for the program's real path.
    EXPECT_EQ(Utils::GetFileVersionString(QFile::symLinkTarget("/proc/self/exe")), expected);
    EXPECT_EQ(expected.count('.'), 3);
    EXPECT_EQ(Utils::GetFileVersionString("/bin/sh"), QString()) << "no version is known for other files";
    EXPECT_EQ(Utils::GetFileVersionString("/nonexistent"), QString());
}

TEST(QtTextTest, ParseNumberFollowsTheWidth)
{
    struct Case {
        const char* text;
        unsigned width;
        bool accepted;
        quint64 value;
    };
    // A refused number can leave two kinds of value: 256 is readable but too big for one byte and
    // is still stored, while text that cannot be read gives 0. Width 0 refuses 5 and stores 0, and
    // a width of 9 behaves as 8.
    const Case cases[] = {
        { "255", 1, true, 255 },
        { "0xff", 1, true, 255 },
        { "0XFF", 1, true, 255 },
        { "256", 1, false, 256 }, // the value is what Qt read
        { "65535", 2, true, 65535 },
        { "18446744073709551615", 8, true, UINT64_MAX },
        { "18446744073709551615", 9, true, UINT64_MAX },
        { "18446744073709551616", 8, false, 0 },
        { "12abc", 8, false, 0 },
        { "0x", 8, false, 0 },
        { "", 8, false, 0 },
        { "5", 0, false, 0 },
    };
    for (const auto& c : cases) {
        quint64 value = 77;
        EXPECT_EQ(Utils::ParseNumber(c.text, c.width, value), c.accepted) << c.text << " width " << c.width;
        EXPECT_EQ(value, c.value) << c.text << " width " << c.width;
    }
}

TEST(QtTextTest, DecodeTextMasksControlBytesOfTheCallersArray)
{
    struct Case {
        QByteArray bytes;
        const char* codec;
        QString text;
        QByteArray masked;
    };
    // Bytes below 0x20 turn into dots in both the text and the array. Bytes from 0x80 up stay, so
    // D0 96 still decodes as one letter. An unknown codec gives no text, yet the array is masked
    // all the same. The explicit length in "a\0b" is needed because the constructor would
    // otherwise stop at the zero byte.
    const Case cases[] = {
        { QByteArray("\x48\x0A\x49"), "ASCII", "H.I", "H.I" },
        { QByteArray("\xD0\x96\x01", 3), "UTF-8", QString::fromUtf8("Ж."), QByteArray("\xD0\x96.") },
        { QByteArray("\xC6\x1F "), "windows-1251", QString::fromUtf8("Ж. "), QByteArray("\xC6. ") },
        { QByteArray("a\0b", 3), "ISO-8859-1", "a.b", "a.b" },
        { QByteArray("a\x02"), "no-such-codec", QString(), "a." },
    };
    for (const auto& c : cases) {
        // The call changes the array in place, so it works on a copy of the constant row.
        QByteArray bytes = c.bytes;
        EXPECT_EQ(Utils::DecodeText(bytes, c.codec), c.text) << c.codec;
        EXPECT_EQ(bytes, c.masked) << c.codec;
    }
    EXPECT_FALSE(Utils::IsNotControlByte('\x1F'));
    EXPECT_TRUE(Utils::IsNotControlByte(' '));
    // Where char is signed this byte is -1, and a plain signed comparison with the space would
    // take it for a control byte.
    EXPECT_TRUE(Utils::IsNotControlByte('\xFF'));
}

TEST(QtTextTest, ContainsCharLooksOnlyWithinTheText)
{
    const QString whole("abc");
    EXPECT_TRUE(Utils::ContainsChar(whole, 'c'));
    EXPECT_FALSE(Utils::ContainsChar(whole.left(2), 'c'));
    // Qt ends a string's storage with a zero character, so a search running one place too far
    // would find it even in empty text.
    EXPECT_FALSE(Utils::ContainsChar(QString(), QChar(0)));
}
