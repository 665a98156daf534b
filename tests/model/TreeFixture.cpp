/*
 * Opens an empty case for each test, closes it before the base fixture tears down, and deciphers
 * stored values.
 */
#include "tests/model/TreeFixture.h"

#include "model/crypt/DatabaseCryptor.h"

void TreeFixture::SetUp()
{
    CaseFixture::SetUp();
    database_ = OpenEmptyCase(CasePath());
}

void TreeFixture::TearDown()
{
    database_.reset();
    CaseFixture::TearDown();
}

QByteArray TreeFixture::StoredPlainBytes(int dataId)
{
    QSqlQuery query = Execute(*database_, QStringLiteral("SELECT DATA, CRYPTED FROM DATAS WHERE ID=?"), { dataId });
    // A missing row looks the same as an empty value.
    if (!query.next())
        return {};
    return Model::DatabaseCryptor::Decrypt(query.value(1).toInt(), query.value(0).toByteArray());
}
