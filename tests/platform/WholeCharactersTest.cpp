/*
 * Checks that shortening a text never splits a character as a reader sees it. Both tests walk a
 * table of Cut rows and compare the shortened text with the expected one; the first counts the
 * limit in UTF-16 units, the second in UTF-8 bytes.
 */
#include "platform/text/WholeCharacters.h"

#include <gtest/gtest.h>

namespace {

// A character as a reader sees it, made of several code points or surrogates.
const QString Accented = QString::fromUtf8("e\xCC\x81"); // e and a combining acute accent: 2 units, 3 bytes
const QString Smiling = QString::fromUtf8("\xF0\x9F\x98\x80"); // beyond the basic plane: 2 units, 4 bytes
const QString ThumbUp = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // with a skin tone: 4 units, 8 bytes

// The limit's unit depends on the test that reads the row. An expected QString() is null, which
// compares equal to an empty text.
struct Cut {
    const char* name;
    QString text;
    int limit;
    QString kept;
};

TEST(WholeCharactersTest, ACutByUnitsKeepsEveryCharacterWholeOrDropsIt)
{
    // The letter a, the smiley and b take 1, 2 and 1 units, so limit 2 falls inside the smiley and
    // keeps only "a". Limit 2 on the thumb would fit its first surrogate pair, but the skin tone
    // belongs to the same character, so nothing is kept.
    const Cut cuts[] = {
        { "short enough", QStringLiteral("abc"), 3, QStringLiteral("abc") },
        { "plain letters", QStringLiteral("abcdef"), 4, QStringLiteral("abcd") },
        { "nothing fits", QStringLiteral("abc"), 0, QString() },
        { "between the surrogates", QStringLiteral("a") + Smiling + "b", 2, QStringLiteral("a") },
        { "after the surrogates", QStringLiteral("a") + Smiling + "b", 3, QStringLiteral("a") + Smiling },
        { "before the combining mark", QStringLiteral("x") + Accented + "y", 2, QStringLiteral("x") },
        { "after the combining mark", QStringLiteral("x") + Accented + "y", 3, QStringLiteral("x") + Accented },
        { "before the skin tone", ThumbUp + "!", 2, QString() },
        { "within the skin tone", ThumbUp + "!", 3, QString() },
        { "after the skin tone", ThumbUp + "!", 4, ThumbUp },
    };
    for (const Cut& cut : cuts)
        EXPECT_EQ(Platform::LeftWholeCharacters(cut.text, cut.limit), cut.kept) << cut.name;
}

TEST(WholeCharactersTest, ACutByUtf8BytesKeepsEveryCharacterWholeOrDropsIt)
{
    // The letter x, e and the accent take 1, 1 and 2 bytes: limit 3 drops the whole accented
    // letter, limit 4 keeps it.
    const Cut cuts[] = {
        { "short enough", QStringLiteral("abc"), 3, QStringLiteral("abc") },
        { "two-byte letter", QString::fromUtf8("a\xC3\xA9z"), 2, QStringLiteral("a") },
        { "two-byte letter whole", QString::fromUtf8("a\xC3\xA9z"), 3, QString::fromUtf8("a\xC3\xA9") },
        { "within the surrogates' bytes", QStringLiteral("a") + Smiling, 4, QStringLiteral("a") },
        { "before the combining mark's bytes", QStringLiteral("x") + Accented, 3, QStringLiteral("x") },
        { "after the combining mark", QStringLiteral("x") + Accented, 4, QStringLiteral("x") + Accented },
        { "within the skin tone", ThumbUp, 7, QString() },
        { "nothing fits", QStringLiteral("abc"), 0, QString() },
    };
    for (const Cut& cut : cuts)
        EXPECT_EQ(Platform::LeftWholeCharactersInUtf8(cut.text, cut.limit), cut.kept) << cut.name;
}

} // namespace
