/*
 * Turns raw cell bytes into display text through DatabaseModel::ShownValue and checks what comes
 * back for each value tag. Small builders produce the bytes of texts, numbers and date-times, and
 * Value hands them over with 0 as the crypt argument. The last test enciphers a text first and
 * shows it with the matching crypt argument, so that deciphering is covered as well.
 */
#include "model/DatabaseModel.h"
#include "model/crypt/DatabaseCryptor.h"
#include "pluginmanager/pluginside/DateTime.h"
#include "pluginmanager/pluginside/Serialize.h"
#include "tests/model/FakeCellCipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using Model::DatabaseModel;

namespace {

// The code units of a literal, embedded NULs included, without the literal's own terminator.
template <size_t N> QByteArray Units(const char16_t (&text)[N])
{
    // N counts the literal's own terminator, so u"kept\0" has N = 6 and gives 10 bytes: four
    // letters and the one written NUL.
    return QByteArray(reinterpret_cast<const char*>(text), static_cast<int>((N - 1) * 2));
}

// Copies the value's memory as it lies, so the type fixes the length: Raw<int32_t> gives 4 bytes
// and Raw(0.1) the 8 of a double.
template <typename T> QByteArray Raw(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof(T));
}

QByteArray DateBytes(const PluginManager::DateTime& value)
{
    const auto bytes = PluginManager::Serialize(value);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

Model::CellValue Value(int tag, const QByteArray& bytes)
{
    return DatabaseModel::ShownValue(tag, bytes, 0);
}

struct Shown {
    const char* what;
    int tag;
    QByteArray bytes;
    QString text;
};

TEST(CellValueTest, EachValueKindShowsItsDisplayText)
{
    // A final CR or CR LF goes with the closing NULs while a lone final LF stays. A single byte is
    // less than one UTF-16 unit and shows nothing. Doubles keep six significant digits, so
    // 1234567.0 becomes 1.23457e+06.
    const std::vector<Shown> cases {
        { "text with its terminator", 1, Units(u"kept\0"), QStringLiteral("kept") },
        { "text ending in CR LF", 1, Units(u"ab\r\n\0"), QStringLiteral("ab") },
        { "text ending in LF", 1, Units(u"ab\n\0"), QStringLiteral("ab\n") },
        { "text ending in CR", 1, Units(u"ab\r\0"), QStringLiteral("ab") },
        { "CR inside the text", 1, Units(u"a\rb\0"), QStringLiteral("a\rb") },
        { "NUL inside the text", 1, Units(u"a\0b\0"), QStringLiteral("a") + QChar(0) + QStringLiteral("b") },
        { "only NULs", 1, Units(u"\0\0"), QString() },
        { "text of one byte", 1, QByteArray("A"), QString() },
        { "non-Latin text", 1, Units(u"Привет 😀"), QString::fromUtf8("Привет 😀") },
        { "rich text", 2, Units(u"<b>x</b>"), QStringLiteral("Data >>") },
        { "third text kind", 3, Units(u"x"), QStringLiteral("Data >>") },
        { "binary data", 4, QByteArray("\x01\x02", 2), QStringLiteral("[BINARY DATA]") },
        { "no picture", 5, QByteArray("not a picture"), QString() },
        { "int", 6, Raw<int32_t>(-42), QStringLiteral("-42") },
        { "int too short", 6, QByteArray("\x01\x02", 2), QString() },
        { "small double", 7, Raw(0.1), QStringLiteral("0.1") },
        { "large double", 7, Raw(1234567.0), QStringLiteral("1.23457e+06") },
        { "int64", 11, Raw<int64_t>(-1), QStringLiteral("-1") },
        { "default date-time", 8, DateBytes(PluginManager::DateTime()), QString() },
        { "date-time", 8, DateBytes(PluginManager::DateTime(2014, 2, 13, 10, 0, 19, 500, 3)),
            QStringLiteral("02/13/2014 10:00:19") },
        { "year 5", 8, DateBytes(PluginManager::DateTime(5, 1, 2, 3, 4, 5)), QStringLiteral("01/02/5 03:04:05") },
    };
    for (const auto& shown : cases) {
        SCOPED_TRACE(shown.what);
        const Model::CellValue value = Value(shown.tag, shown.bytes);
        EXPECT_EQ(value.text, shown.text);
        EXPECT_EQ(value.type, shown.tag);
        // The plain bytes must come back whole even where the text is empty or a placeholder.
        EXPECT_EQ(value.plain, shown.bytes);
    }
}

TEST(CellValueTest, EmptyValueShowsNothingWhateverItsTag)
{
    // Tags 0 and 9 throw once there are bytes, as the next test shows, so emptiness has to be
    // decided before the tag.
    for (int tag : { 1, 6, 8, 9, 0 }) {
        const Model::CellValue value = Value(tag, QByteArray());
        EXPECT_TRUE(value.text.isEmpty());
        EXPECT_TRUE(value.plain.isEmpty());
    }
}

TEST(CellValueTest, TagsWithoutDisplayAndShortDateTimesAreRefused)
{
    for (int tag : { 0, 9, 10, 12, -1 }) {
        try {
            Value(tag, QByteArray("x"));
            ADD_FAILURE() << "tag " << tag << " made a value";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Unknown data type.");
        }
    }
    try {
        // The bytes are not empty, so the empty-value case does not apply and the length check is
        // reached.
        Value(8, QByteArray(20, '\1'));
        ADD_FAILURE() << "a short date-time made a value";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "[DeSerialize]: Buffer size is too small");
    }
}

TEST(CellValueTest, AStoredValueIsShownDeciphered)
{
    // Has to stay in scope for both Encrypt and ShownValue.
    ScopedFakeCipher cipher;
    const QByteArray text = Units(u"secret\0");
    const QByteArray stored = Model::DatabaseCryptor::Encrypt(Model::DatabaseCryptor::Crypt_Final, text.constData(), text.size());
    // If the cipher left the bytes unchanged, the checks below would pass without any deciphering.
    ASSERT_NE(stored, text);
    const Model::CellValue value = DatabaseModel::ShownValue(1, stored, Model::DatabaseCryptor::Crypt_Final);
    EXPECT_EQ(value.plain, text);
    EXPECT_EQ(value.text, QStringLiteral("secret"));
}

} // namespace
