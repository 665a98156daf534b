/*
 * Checks how wanted titles become worksheet names. One test gives each title of a table to a
 * SheetNames of its own, the other gives one SheetNames a run of titles, so that the names handed
 * out earlier shape the later ones.
 */
#include "plugins/export/SheetNames.h"

#include <gtest/gtest.h>

using WorkbookExport::SheetNames;

namespace {

struct NameCase {
    const char* title;
    QString wanted;
    QString expected;
};

QString Repeat(char c, int count)
{
    return QString(count, QChar(c));
}

} // namespace

TEST(SheetNames, MakesEveryNameValid)
{
    // The smiley takes two UTF-16 units: after 30 letters it would end at 32 and is dropped whole,
    // after 29 it ends at exactly 31 and stays.
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    const NameCase cases[] = {
        { "plain", "Contacts", "Contacts" },
        { "forbidden characters", "a[b]c:d*e?f/g\\h", "a_b_c_d_e_f_g_h" },
        { "control character", QStringLiteral("tab\there"), "tab_here" },
        { "too long", Repeat('x', 40), Repeat('x', 31) },
        { "exactly 31", Repeat('y', 31), Repeat('y', 31) },
        { "surrogate pair at the cut", Repeat('a', 30) + smiley, Repeat('a', 30) },
        { "surrogate pair inside", Repeat('a', 29) + smiley, Repeat('a', 29) + smiley },
        { "apostrophes at the ends", "'quoted'", "quoted" },
        { "apostrophe inside", "it's", "it's" },
        { "apostrophe at the cut", Repeat('b', 30) + "'c", Repeat('b', 30) },
        { "empty", "", "Sheet" },
        { "blank", "   ", "Sheet" },
        { "only apostrophes", "''", "Sheet" },
        { "reserved name", "history", "history_" },
    };
    for (const NameCase& c : cases) {
        // A new object for each case, because Take remembers its names: "Sheet" is expected three
        // times without a number.
        SheetNames names;
        EXPECT_EQ(names.Take(c.wanted), c.expected) << c.title;
    }
}

TEST(SheetNames, NamesStayUniqueWithoutRegardToCase)
{
    SheetNames names;
    EXPECT_EQ(names.Take("Calls"), "Calls");
    EXPECT_EQ(names.Take("calls"), "calls (2)");
    EXPECT_EQ(names.Take("CALLS"), "CALLS (3)");
    // "calls (2)" is already taken, so this title gets a number of its own.
    EXPECT_EQ(names.Take("Calls (2)"), "Calls (2) (2)");
    // Names that only differ beyond the cut meet at 31 characters; the number still fits.
    const QString longName = Repeat('z', 31);
    EXPECT_EQ(names.Take(longName + "1"), longName);
    // 27 letters and the four characters of " (2)" make 31.
    EXPECT_EQ(names.Take(longName + "2"), Repeat('z', 27) + " (2)");
    EXPECT_EQ(names.Take("a/b"), "a_b");
    EXPECT_EQ(names.Take("a?b"), "a_b (2)");
}
