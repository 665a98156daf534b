#include "model/DatabaseModel.h"

#include "model/Statement.h"
#include "model/StoredText.h"
#include "model/crypt/DatabaseCryptor.h"
#include "platform/tracing/Tracing.h"

#include <QSqlQuery>

#include <stdexcept>

namespace Model {

namespace {

    const int TextType = 1;

    // A stored text of the row's columns (bytes, type tag, method); empty for other tags.
    QString ReadText(const QSqlQuery& query, int firstColumn)
    {
        if (query.value(firstColumn + 1).toInt() != TextType)
            return {};
        return StoredText::Decode(
            DatabaseCryptor::Decrypt(query.value(firstColumn + 2).toInt(), query.value(firstColumn).toByteArray()));
    }

} // namespace

std::vector<std::pair<QString, int>> DatabaseModel::GetPropertiesNamesAndCellValueID(int itemId)
{
    const char* const context = "Model::DatabaseModel::GetPropertiesNamesAndCellValueID";
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = PrepareStatement(QStringLiteral("SELECT * FROM PROPERTIES_NAME_VIEW WHERE ID_KRITEM=?"), context);
    Statement::Run(query, { itemId }, context);
    std::vector<std::pair<QString, int>> names;
    while (query.next()) {
        if (query.value(1).toInt() != TextType)
            throw std::runtime_error(
                "GetPropertiesNamesAndCellValueID: type must be CT_UNICODE_STRING another data type here is not implemented");
        const QByteArray name = DatabaseCryptor::Decrypt(query.value(2).toInt(), query.value(0).toByteArray());
        if (name.isEmpty())
            continue;
        names.emplace_back(StoredText::Decode(name), query.value(3).toInt());
    }
    return names;
}

QList<QHash<QString, QString>> DatabaseModel::GetProperties(int itemId)
{
    const char* const context = "Model::DatabaseModel::GetProperties";
    TRACE_METHOD(context);
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    Statement::Prepare(query, QStringLiteral("SELECT * FROM PROPERTIES_NAME_VALUE_VIEW WHERE ID_KRITEM=?"), context);
    Statement::Run(query, { itemId }, context);
    QList<QHash<QString, QString>> properties;
    while (query.next()) {
        QHash<QString, QString> property;
        property.insert(ReadText(query, 0), ReadText(query, 3));
        properties.append(property);
    }
    return properties;
}

int DatabaseModel::AddPropertyCellData(int type, int crypted, const void* data, int size)
{
    Platform::AutoCriticalSection guard(lock_);
    return AddPropertyCell(AddDatasItem(nullptr, type, crypted, data, size));
}

QHash<QString, int> DatabaseModel::GetColumnsLength(const QString& tableName)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetTableInfo(tableName);
    QHash<QString, int> lengths;
    while (query.next())
        lengths.insert(query.value(1).toString().trimmed(), query.value(5).toInt());
    return lengths;
}

void DatabaseModel::QuoteString(QString& text)
{
    const QChar apostrophe = QLatin1Char('\'');
    if (text.isEmpty()) {
        text = QStringLiteral("''");
        return;
    }
    if (text.front() != apostrophe)
        text.prepend(apostrophe);
    if (text.back() != apostrophe)
        text.append(apostrophe);
}

} // namespace Model
