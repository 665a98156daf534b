/*
 * Checks how rows of the DATAS table are stored, read back and converted in place. A test adds
 * rows through Add, which goes through the cryptor, or AddPlain, which does not, and keeps the
 * returned ids. It then compares what the database's own reads give with the columns that Crypted,
 * Type and Raw fetch directly by SQL. The two conversions take no row ids, so their tests also add
 * rows that must come through unchanged.
 */
#include "model/crypt/DatabaseCryptor.h"
#include "tests/model/TreeFixture.h"

#include <QByteArray>
#include <QSqlQuery>

namespace {

using Model::DatabaseCryptor;

class DataRowsTest : public TreeFixture {
protected:
    int Add(int type, int crypted, const QByteArray& plain)
    {
        return database_->AddDatasItem(nullptr, type, crypted, plain.constData(), plain.size());
    }

    // A row stored as it is, without the cryptor, as an older case holds it.
    int AddPlain(int type, const QByteArray& bytes)
    {
        return NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_RAW_DATA (-1, ?, ?, 0)"), { type, bytes });
    }

    int Crypted(int id) { return Scalar(*database_, QStringLiteral("SELECT CRYPTED FROM DATAS WHERE ID = ?"), { id }).toInt(); }
    int Type(int id) { return Scalar(*database_, QStringLiteral("SELECT \"TYPE\" FROM DATAS WHERE ID = ?"), { id }).toInt(); }
    // Gives the column's bytes undeciphered, so for an enciphered row this is the ciphertext and
    // not the value.
    QByteArray Raw(int id)
    {
        return Scalar(*database_, QStringLiteral("SELECT DATA FROM DATAS WHERE ID = ?"), { id }).toByteArray();
    }
    static QString ById(int id) { return QStringLiteral("ID = %1").arg(id); }
};

TEST_F(DataRowsTest, ReadsByCondition)
{
    // The explicit length keeps the zero bytes: t and e as two-byte UTF-16 units and a two-byte
    // terminator make 6.
    const int text = Add(1, DatabaseCryptor::Crypt_Final, QByteArray("t\0e\0\0\0", 6));
    const int number = Add(6, DatabaseCryptor::NotCrypted, QByteArray("\x05\0\0\0", 4));
    EXPECT_EQ(database_->GetDataIds(QString()), (QList<uint32_t> { uint32_t(text), uint32_t(number) }));
    EXPECT_EQ(database_->GetDataIds(QStringLiteral("\"TYPE\" = 6")), QList<uint32_t> { uint32_t(number) });

    QByteArray bytes;
    // Start values that no check below expects, so a read that left them untouched would fail.
    int crypted = -5;
    int type = -5;
    EXPECT_EQ(database_->GetRawData(ById(text), bytes, crypted, type), text);
    EXPECT_EQ(bytes, Raw(text));
    EXPECT_NE(bytes, QByteArray("t\0e\0\0\0", 6));
    EXPECT_EQ(crypted, DatabaseCryptor::Crypt_Final);
    EXPECT_EQ(type, 1);
    database_->GetData(ById(text), bytes, crypted, type);
    EXPECT_EQ(bytes, QByteArray("t\0e\0\0\0", 6));

    // Nothing matches: the raw read says so, the other read leaves everything as it was.
    EXPECT_EQ(database_->GetRawData(QStringLiteral("ID = 0"), bytes, crypted, type), -1);
    EXPECT_EQ(crypted, 0);
    EXPECT_EQ(type, 0);
    // Differs from the 0 that the raw read has just written, so an untouched value can be told
    // from a reset one.
    crypted = 7;
    database_->GetData(QStringLiteral("ID = 0"), bytes, crypted, type);
    EXPECT_EQ(bytes, QByteArray("t\0e\0\0\0", 6));
    EXPECT_EQ(crypted, 7);
}

TEST_F(DataRowsTest, DateTimesOfTheOlderFormGainTheirState)
{
    int32_t valid[8] = { 2021, 2, 28, 13, 5, 9, 0, 0 };
    // Only the day differs: February 2021 has 28 days, so the 30th is no date.
    int32_t invalid[8] = { 2021, 2, 30, 13, 5, 9, 0, 0 };
    const QByteArray first(reinterpret_cast<const char*>(valid), sizeof valid);
    const QByteArray second(reinterpret_cast<const char*>(invalid), sizeof invalid);
    const int enciphered = Add(8, DatabaseCryptor::Crypt_Final, first);
    const int plain = AddPlain(8, second);
    const int text = Add(1, DatabaseCryptor::Crypt_Final, QByteArray("a\0\0\0", 4));
    database_->ExtendDateTimeDatas();

    const QByteArray widened = StoredPlainBytes(enciphered);
    // Eight 4-byte numbers are 32 bytes; the added state number makes 36.
    ASSERT_EQ(widened.size(), 36);
    EXPECT_TRUE(widened.startsWith(first));
    EXPECT_EQ(widened.right(4), QByteArray(4, '\0')); // valid
    EXPECT_EQ(Crypted(enciphered), DatabaseCryptor::Crypt_Final);
    EXPECT_EQ(Type(enciphered), 8);
    EXPECT_EQ(Raw(plain), second + QByteArray("\x01\0\0\0", 4)); // not set
    EXPECT_EQ(Crypted(plain), 0);
    EXPECT_EQ(StoredPlainBytes(text).size(), 4);
}

TEST_F(DataRowsTest, PlainTextsBecomeEncipheredUtf16Texts)
{
    // The text ends at the first zero byte, so C is dropped: A, B and the terminator give 6 bytes.
    const int cut = AddPlain(1, QByteArray("AB\0C", 4));
    const int empty = AddPlain(2, QByteArray());
    // Each byte is one Latin-1 character: 0xE9 becomes the unit E9 00, and three characters with
    // the terminator take 8 bytes.
    const int latin = AddPlain(3, QByteArray("\xe9t\xe9", 3));
    // Values that are no texts keep their bytes and stay plain.
    const int chunk
        = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_RAW_DATA (5, 4, ?, 0)"), { QByteArray("\x89PNG\0\x01", 6) });
    const int date = AddPlain(8, QByteArray(36, '\x02'));
    database_->EncryptPlainDatas();

    EXPECT_EQ(StoredPlainBytes(cut), QByteArray("A\0B\0\0\0", 6));
    EXPECT_EQ(StoredPlainBytes(empty), QByteArray(2, '\0'));
    EXPECT_EQ(StoredPlainBytes(latin), QByteArray("\xe9\0t\0\xe9\0\0\0", 8));
    for (int id : { cut, empty, latin })
        EXPECT_EQ(Crypted(id), DatabaseCryptor::Crypt_Final);
    EXPECT_EQ(Type(cut), 1);
    EXPECT_EQ(Type(latin), 3);
    EXPECT_EQ(Raw(chunk), QByteArray("\x89PNG\0\x01", 6));
    EXPECT_EQ(Raw(date), QByteArray(36, '\x02'));
    EXPECT_EQ(Crypted(chunk), 0);
    EXPECT_EQ(Crypted(date), 0);
}

} // namespace
