/*
 * Feeds hand-written mount tables to the parser and single fields to the unescaper, so the
 * machine's real mounts play no part. Entries are expected in the order of their lines, with
 * escapes already undone.
 */
#include "platform/io/MountTable.h"

#include <gtest/gtest.h>

using Platform::ParseMountInfo;

TEST(MountTableTest, ParsesFieldsWithEscapesAndOptionalFields)
{
    // The lines carry one, two and no optional fields before the lone "-", so the file system and
    // source must be located from that separator, not by a fixed column.
    const auto entries = ParseMountInfo("36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw,errors=continue\n"
                                        "101 27 8:17 / /media/my\\040stick\\011x rw shared:7 master:2 - vfat /dev/sdb1 rw\n"
                                        "102 27 8:33 / /media/back\\134slash rw - exfat /dev/sdc1 rw\n");
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ("/mnt2", entries[0].mountPoint);
    EXPECT_EQ("ext3", entries[0].fileSystem);
    EXPECT_EQ("/dev/root", entries[0].source);
    EXPECT_EQ("/media/my stick\tx", entries[1].mountPoint);
    EXPECT_EQ("vfat", entries[1].fileSystem);
    EXPECT_EQ("/media/back\\slash", entries[2].mountPoint);
}

TEST(MountTableTest, SkipsMalformedLines)
{
    // A rejected line adds no entry and does not stop the parsing: the good last line still
    // arrives, as entry 0.
    const auto entries = ParseMountInfo("garbage\n"
                                        "1 2 8:1 / /no-separator rw vfat /dev/sda1 rw\n"
                                        "5 6 8:3 / /short rw -\n"
                                        "\n"
                                        "7 8 8:4 / /good rw - vfat /dev/sda4 rw\n");
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("/good", entries[0].mountPoint);
}

TEST(MountTableTest, UndoesOnlyWellFormedEscapes)
{
    // An escape is a backslash with three octal digits: \101 is 64 + 1 = 65, the letter A.
    // Anything shorter, or with a digit such as 8, stays as written.
    const struct {
        const char* field;
        const char* expected;
    } cases[] = {
        { "/media/My\\040Card", "/media/My Card" },
        { "a\\011b\\012c", "a\tb\nc" },
        { "back\\134slash", "back\\slash" },
        { "\\101\\102", "AB" },
        { "trailing\\", "trailing\\" },
        { "short\\04", "short\\04" },
        { "not\\089octal", "not\\089octal" },
        { "plain", "plain" },
        { "", "" },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.expected, Platform::UnescapeMountField(entry.field)) << entry.field;
}
