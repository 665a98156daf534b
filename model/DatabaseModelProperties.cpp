/*
 * Reads and adds the properties of an item, whose names and values are stored as typed, possibly
 * enciphered cells, and offers two small SQL helpers. GetProperties builds its select list with
 * TextColumns and takes each row apart with ReadText, so the column order of these two must change
 * together. GetPropertiesNamesAndCellValueID instead relies on the column order of its view.
 */
#include "model/DatabaseModel.h"

#include "model/Statement.h"
#include "model/StoredText.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/ShownBounds.h"
#include "platform/tracing/Tracing.h"

#include <QSqlQuery>

#include <stdexcept>

namespace Model {

namespace {

    const int TextType = 1;
    const char* const PropertiesContext = "Model::DatabaseModel::GetProperties";

    // The select list of one text of the properties' view: its type tag, method, DATAS.ID and value columns (whole,
    // or bounded as the views show it).
    QString TextColumns(const char* prefix, DatabaseModel::PropertyTexts texts)
    {
        const QString name = QString::fromLatin1(prefix);
        const QString data = name + QStringLiteral("_DATA");
        // For the prefix D1 this gives D1_TYPE, D1_CRYPT, D1_ID and then the value columns, the
        // offsets 0, 1, 2 and 3 that ReadText counts from.
        return QStringLiteral("%1_TYPE, %1_CRYPT, %1_ID, ").arg(name)
            + StoredValueColumns::Select(data.toLatin1().constData(),
                texts == DatabaseModel::PropertyTexts::Shown ? ShownBounds::ReadBytes(ShownBounds::CellBytes) : QString());
    }

    // The stored text whose TextColumns begin at the column; empty for other tags.
    QString ReadText(const QSqlQuery& query, int firstColumn)
    {
        if (query.value(firstColumn).toInt() != TextType)
            return {};
        return DatabaseModel::ShownText(StoredValueColumns::Bytes(query, firstColumn + 3), query.value(firstColumn + 1).toInt(),
            PropertiesContext, query.value(firstColumn + 2).toInt());
    }

} // namespace

// Throws on the first name that is not text, which drops the names gathered so far. Names that
// decipher to nothing are skipped.
std::vector<std::pair<QString, int>> DatabaseModel::GetPropertiesNamesAndCellValueID(int itemId)
{
    const char* const context = "Model::DatabaseModel::GetPropertiesNamesAndCellValueID";
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = PrepareStatement(QStringLiteral("SELECT * FROM PROPERTIES_NAME_VIEW WHERE ID_KRITEM=?"), context);
    Statement::Run(query, { itemId }, context);
    std::vector<std::pair<QString, int>> names;
    while (query.next()) {
        // SELECT * ties these indexes to the view: 0 is the name's bytes, 1 its type tag, 2 its
        // method and 3 the ID returned with it.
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

QList<QHash<QString, QString>> DatabaseModel::GetProperties(int itemId, PropertyTexts texts)
{
    TRACE_METHOD(PropertiesContext);
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    Statement::Prepare(query,
        QStringLiteral("SELECT %1, %2 FROM PROPERTIES_NAME_VALUE_VIEW WHERE ID_KRITEM=?")
            .arg(TextColumns("D1", texts), TextColumns("D2", texts)),
        PropertiesContext);
    Statement::Run(query, { itemId }, PropertiesContext);
    QList<QHash<QString, QString>> properties;
    while (query.next()) {
        QHash<QString, QString> property;
        // The D2 group starts at 6 because D1 takes three leading columns and three value columns.
        // Each row becomes a hash of its own with one entry, so row order and repeated names
        // survive.
        property.insert(ReadText(query, 0), ReadText(query, 6));
        properties.append(property);
    }
    return properties;
}

int DatabaseModel::AddPropertyCellData(int type, int crypted, const void* data, int size)
{
    Platform::AutoCriticalSection guard(lock_);
    // The data row must exist first, since the property cell is made from what AddDatasItem
    // returns.
    return AddPropertyCell(AddDatasItem(nullptr, type, crypted, data, size));
}

QHash<QString, int> DatabaseModel::GetColumnsLength(const QString& tableName)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetTableInfo(tableName);
    QHash<QString, int> lengths;
    // Column 1 is the field name, which Firebird pads with blanks, and 5 the character length. A
    // null length, as for numeric fields, reads as 0.
    while (query.next())
        lengths.insert(query.value(1).toString().trimmed(), query.value(5).toInt());
    return lengths;
}

void DatabaseModel::QuoteString(QString& text)
{
    const QChar apostrophe = QLatin1Char('\'');
    // Handled first because front() and back() need a non-empty string.
    if (text.isEmpty()) {
        text = QStringLiteral("''");
        return;
    }
    // Adds just the missing outer apostrophes: abc and abc' both become 'abc', and 'abc' stays as
    // it is.
    if (text.front() != apostrophe)
        text.prepend(apostrophe);
    if (text.back() != apostrophe)
        text.append(apostrophe);
}

} // namespace Model
