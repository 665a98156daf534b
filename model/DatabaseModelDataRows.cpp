/*
 * Reads rows of DATAS by an SQL condition and rewrites stored values into newer forms. GetData
 * hands back deciphered bytes, GetRawData the bytes as stored together with the row's ID, and the
 * two converting methods pass what they read, changed, to UpdateData. The converting methods call
 * the readers while already holding lock_, so the lock must let the same thread enter again.
 */
#include "model/DatabaseModel.h"

#include "model/crypt/DatabaseCryptor.h"
#include "pluginmanager/pluginside/DateTime.h"

#include <QSqlQuery>

#include <cstring>

namespace Model {

namespace {

    const int DateTimeType = 8;
    const int StoredDateTimeSize = 32;

    // The condition must be finished SQL without its own WHERE; an empty one leaves the statement
    // covering the whole table.
    QString WithCondition(const char* statement, const QString& condition)
    {
        QString text = QString::fromLatin1(statement);
        if (!condition.isEmpty())
            text += QStringLiteral(" WHERE ") + condition;
        return text;
    }

    // The state field that a date-time of the older 32-byte form gains: valid when its fields are.
    int32_t StateOf(const QByteArray& stored)
    {
        if (stored.size() < StoredDateTimeSize)
            return PluginManager::DateTime::StateNotSet;
        int32_t fields[8];
        // Eight 4-byte fields fill the 32 bytes checked above. Copying them avoids reading
        // integers straight from a byte buffer that may not be aligned for them.
        std::memcpy(fields, stored.constData(), sizeof(fields));
        return PluginManager::DateTime::Validate(
                   fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7])
            ? PluginManager::DateTime::StateValid
            : PluginManager::DateTime::StateNotSet;
    }

    // The bytes up to the first zero byte, each a Latin-1 character, as UTF-16 code units with a terminator.
    QByteArray Latin1AsStoredText(const QByteArray& raw)
    {
        // The bytes 41 42 00 43 give 41 00 42 00 00 00: text stops before the zero byte, and each
        // character is stored low byte first.
        const int end = raw.indexOf('\0');
        const QByteArray text = end < 0 ? raw : raw.left(end);
        QByteArray stored;
        stored.reserve((text.size() + 1) * 2);
        for (char byte : text) {
            stored.append(byte);
            stored.append('\0');
        }
        stored.append(2, '\0');
        return stored;
    }

} // namespace

QList<uint32_t> DatabaseModel::GetDataIds(const QString& condition)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = RunRead(WithCondition("SELECT DATAS.ID FROM DATAS", condition), "Model::DatabaseModel::GetDataIds");
    QList<uint32_t> ids;
    while (query.next())
        ids.append(query.value(0).toUInt());
    return ids;
}

// Takes the first matching row. Without a match the outputs keep what the caller put in them, so
// set them beforehand.
void DatabaseModel::GetData(const QString& condition, QByteArray& data, int& crypted, int& type)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = RunRead(
        WithCondition("SELECT DATAS.DATA, DATAS.\"TYPE\", DATAS.CRYPTED FROM DATAS", condition), "Model::DatabaseModel::GetData");
    if (!query.next())
        return;
    crypted = query.value(QStringLiteral("CRYPTED")).toInt();
    type = query.value(QStringLiteral("TYPE")).toInt();
    data = DatabaseCryptor::Decrypt(crypted, query.value(QStringLiteral("DATA")).toByteArray());
}

// Returns -1 when no row matches, with crypted and type zeroed and data left as it was.
int DatabaseModel::GetRawData(const QString& condition, QByteArray& data, int& crypted, int& type)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = RunRead(WithCondition("SELECT DATAS.ID, DATAS.DATA, DATAS.\"TYPE\", DATAS.CRYPTED FROM DATAS", condition),
        "Model::DatabaseModel::GetRawData");
    if (!query.next()) {
        crypted = 0;
        type = 0;
        return -1;
    }
    data = query.value(QStringLiteral("DATA")).toByteArray();
    crypted = query.value(QStringLiteral("CRYPTED")).toInt();
    type = query.value(QStringLiteral("TYPE")).toInt();
    return query.value(QStringLiteral("ID")).toInt();
}

// Meant to run once per case: each run adds four bytes to each date-time, so 32 bytes become 36.
// Values too short to hold the fields gain StateNotSet.
void DatabaseModel::ExtendDateTimeDatas()
{
    Platform::AutoCriticalSection guard(lock_);
    // The IDs are gathered in full before the first update, so no select is still being read while
    // its rows are rewritten.
    for (uint32_t id : GetDataIds(QStringLiteral("\"TYPE\" = %1").arg(DateTimeType))) {
        QByteArray data;
        int crypted = 0;
        int type = DateTimeType;
        GetData(QStringLiteral("ID = %1").arg(id), data, crypted, type);
        const int32_t state = StateOf(data);
        data.append(reinterpret_cast<const char*>(&state), sizeof(state));
        UpdateData(static_cast<int>(id), type, data, crypted);
    }
}

void DatabaseModel::EncryptPlainDatas()
{
    Platform::AutoCriticalSection guard(lock_);
    // Only texts: a plain date-time, number or binary chunk keeps its bytes. Each pass stores one row
    // enciphered, which takes it out of the condition.
    const QString plainTexts = QStringLiteral("CRYPTED = 0 AND \"TYPE\" IN (1, 2, 3)");
    // The query is run afresh for each row. The loop ends only because UpdateData stores a method
    // other than 0; a row left at CRYPTED = 0 would be found again forever.
    for (;;) {
        QByteArray raw;
        int crypted = 0;
        int type = 0;
        const int id = GetRawData(plainTexts, raw, crypted, type);
        if (id <= 0)
            return;
        UpdateData(id, type, Latin1AsStoredText(raw), DatabaseCryptor::Crypt_Final);
    }
}

} // namespace Model
