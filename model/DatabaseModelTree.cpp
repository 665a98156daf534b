/*
 * Writes the item tree and what hangs on it (grids, columns, rows, cells, binaries, properties,
 * plugin ids) to the database, mostly through stored procedures. Each method holds lock_ while it
 * works, and since some call others that take it too, the lock must let the same thread enter
 * again. A text is stored from the bottom up: its encrypted bytes give a data id, that id gives a
 * property cell, and the cell's id goes into the property or column. Methods that take a query run
 * a statement their caller has prepared, so one preparation can serve many inserts.
 */
#include "model/DatabaseModel.h"

#include "model/Statement.h"
#include "model/StoredText.h"
#include "model/crypt/DatabaseCryptor.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/contract/InternalInfo.h"
#include "pluginmanager/contract/NodeCallbacks.h"

#include <QSqlQuery>

#include <algorithm>

namespace Model {

namespace {

    // Value type tag of a text.
    const int TextType = 1;
    // Bound as the binary id when the caller passes a null pointer, as the property and column
    // texts do.
    const int NoBinary = -1;

    QString Text(const char* statement)
    {
        return QString::fromLatin1(statement);
    }

} // namespace

// The values are bound by position, so these placeholders must keep the order used in
// AddDatasItem: binary id, type, stored bytes, crypt mode.
const char* const DatabaseModel::InsertRawDataStatement = "EXECUTE PROCEDURE INSERT_RAW_DATA (?, ?, ?, ?)";
const char* const DatabaseModel::InsertRowStatement = "EXECUTE PROCEDURE INSERT_ROW (?, ?)";
const char* const DatabaseModel::InsertCellStatement = "EXECUTE PROCEDURE INSERT_CELL (?, ?, ?)";

// The parent is the last argument here but the first value bound; the sixth value is fixed at 0.
// The new id is read from the same query that ran the procedure.
int DatabaseModel::AddKRItem(const QString& name, int icon, int meaning, int dataType, const QVariant& parentId)
{
    TRACE_METHOD("Model::DatabaseModel::AddKRItem");
    const char* const context = "Model::DatabaseModel::AddKRItem";
    // Declared before the guard, so it is destroyed after it: the lock is already released when
    // the change scope ends.
    const CaseChanges::Scope change(changes_);
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = PrepareStatement(Text("EXECUTE PROCEDURE INSERT_KRITEM (?, ?, ?, ?, ?, ?)"), context);
    Statement::Run(query, { parentId, name, icon, meaning, dataType, 0 }, context);
    return Statement::NewId(query);
}

int DatabaseModel::AddGridItem(int itemId)
{
    TRACE_METHOD("Model::DatabaseModel::AddGridItem");
    const CaseChanges::Scope change(changes_);
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    return Statement::Insert(query, Text("EXECUTE PROCEDURE INSERT_GRID (?)"), { itemId }, "Model::DatabaseModel::AddGridItem");
}

int DatabaseModel::AddBinaryItem(int itemId)
{
    const char* const context = "Model::DatabaseModel::AddBinaryItem";
    const CaseChanges::Scope change(changes_);
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = PrepareStatement(Text("EXECUTE PROCEDURE INSERT_BINARY (?)"), context);
    Statement::Run(query, { itemId }, context);
    return Statement::NewId(query);
}

// The query must already be prepared with InsertRawDataStatement. The same crypted value chooses
// the encryption and is stored beside the bytes, so the row itself tells how its data was
// encrypted.
int DatabaseModel::AddDatasItem(QSqlQuery& query, const int* binaryId, int type, int crypted, const void* data, int size)
{
    Platform::AutoCriticalSection guard(lock_);
    const QByteArray stored = DatabaseCryptor::Encrypt(crypted, data, size);
    Statement::Run(query, { binaryId ? *binaryId : NoBinary, type, stored, crypted }, "Model::DatabaseModel::AddDatasItem");
    return Statement::NewId(query);
}

// Prepares a fresh statement on every call; a loop over many data rows can prepare once and use
// the overload above.
int DatabaseModel::AddDatasItem(const int* binaryId, int type, int crypted, const void* data, int size)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = PrepareStatement(Text(InsertRawDataStatement), "Model::DatabaseModel::AddDatasItem");
    return AddDatasItem(query, binaryId, type, crypted, data, size);
}

int DatabaseModel::AddPropertyCell(int dataId)
{
    const char* const context = "Model::DatabaseModel::AddPropertyCell";
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = PrepareStatement(Text("EXECUTE PROCEDURE INSERT_PROPERTY_CELL (?)"), context);
    Statement::Run(query, { dataId }, context);
    return Statement::NewId(query);
}

// One property takes five inserts: a data row and a cell for the name, the same two for the value,
// then the property that joins both cells to the item.
int DatabaseModel::InsertProperty(const PluginManager::PropertyData& property, int itemId)
{
    const char* const context = "Model::DatabaseModel::InsertProperty";
    Platform::AutoCriticalSection guard(lock_);
    auto storeText = [&](const char16_t* text) {
        const int dataId = AddDatasItem(
            nullptr, TextType, DatabaseCryptor::Crypt_Final, StoredText::OrEmpty(text), StoredText::ByteCount(text));
        return AddPropertyCell(dataId);
    };
    const int nameCell = storeText(property.name);
    const int valueCell = storeText(property.value);
    QSqlQuery query = PrepareStatement(Text("EXECUTE PROCEDURE  INSERT_PROPERTY (?, ?, ?)"), context);
    Statement::Run(query, { itemId, nameCell, valueCell }, context);
    return Statement::NewId(query);
}

// Updates the value of a property whose name the item already has and inserts the others. With "A"
// present, a call with "A" and "B" rewrites A's value and returns the id of the new B; a call with
// "A" alone, or with a count of 0, returns -1.
int DatabaseModel::AddPropertiesItems(int itemId, const PluginManager::PropertyData* properties, int count)
{
    TRACE_METHOD("Model::DatabaseModel::AddPropertiesItems");
    Platform::AutoCriticalSection guard(lock_);
    // Read once: two properties of one new name in a single call are both added.
    const auto existing = GetPropertiesNamesAndCellValueID(itemId);
    int lastInserted = -1;
    for (int index = 0; index < count; ++index) {
        const PluginManager::PropertyData& property = properties[index];
        const QString name = QString::fromUtf16(StoredText::OrEmpty(property.name));
        // The comparison is exact and case-sensitive, and the first match wins. The second half of
        // the pair is the id of the value's cell, which the update needs.
        auto found = std::find_if(existing.begin(), existing.end(), [&](const auto& pair) { return pair.first == name; });
        if (found != existing.end())
            UpdatePropertyCellsData(found->second, QString::fromUtf16(StoredText::OrEmpty(property.value)));
        else
            lastInserted = InsertProperty(property, itemId);
    }
    return lastInserted;
}

// Replaces the item's properties instead of merging them: names are not compared, so a name given
// twice is inserted twice. A count of 0 still runs the removal and returns -1.
int DatabaseModel::SetPropertiesItems(int itemId, const PluginManager::PropertyData* properties, int count)
{
    const char* const context = "Model::DatabaseModel::SetPropertiesItems";
    TRACE_METHOD(context);
    Platform::AutoCriticalSection guard(lock_);
    {
        // The removal commits before the new properties count their places behind the item's others.
        QSqlQuery query = PrepareStatement(Text("EXECUTE PROCEDURE REMOVE_PROPERTIES (?)"), context);
        Statement::Run(query, { itemId }, context);
    }
    int lastInserted = -1;
    for (int index = 0; index < count; ++index)
        lastInserted = InsertProperty(properties[index], itemId);
    return lastInserted;
}

// Only the cell id and the bytes are passed, not a crypt mode, so the encryption here must stay
// the one InsertProperty stored the value with.
void DatabaseModel::UpdatePropertyCellsData(int propertyCellId, const QString& value)
{
    Platform::AutoCriticalSection guard(lock_);
    const QByteArray plain = StoredText::Encode(value);
    const QByteArray stored = DatabaseCryptor::Encrypt(DatabaseCryptor::Crypt_Final, plain.constData(), plain.size());
    QSqlQuery query = GetQuery();
    Statement::Prepare(
        query, Text("EXECUTE PROCEDURE UPDATE_PROPERTY_CELLS_DATA(?, ?)"), "Model::DatabaseModel::UpdatePropertyCellsData");
    Statement::Run(query, { propertyCellId, stored }, "Model::DatabaseModel::UpdatePropertyCellsData");
}

// Each caption becomes a data row, a cell and a column, so three captions make nine inserts.
// TextType tags the caption's own text, while caption.type goes to the column. The result is 0,
// not an id.
int DatabaseModel::AddColumnsItems(int gridId, const PluginManager::CaptionData* captions, int count)
{
    const CaseChanges::Scope change(changes_);
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    for (int index = 0; index < count; ++index) {
        const PluginManager::CaptionData& caption = captions[index];
        const int dataId = AddDatasItem(nullptr, TextType, DatabaseCryptor::Crypt_Final, caption.data, caption.size);
        const int cellId = AddPropertyCell(dataId);
        Statement::Insert(query, Text("EXECUTE PROCEDURE INSERT_COLUMN (?, ?, ?)"), { gridId, cellId, caption.type },
            "Model::DatabaseModel::AddColumnsItems");
        // Releases the result of this insert before the next pass uses the same query object
        // again.
        query.finish();
    }
    return 0;
}

// The query must be prepared with a statement of two placeholders, such as InsertRowStatement. The
// flag is stored as 1 or 0, and the row's new id is returned for its cells.
int DatabaseModel::AddRowsItems(QSqlQuery& query, int gridId, int rowIndex, bool checked)
{
    (void)rowIndex;
    Platform::AutoCriticalSection guard(lock_);
    Statement::Run(query, { gridId, checked ? 1 : 0 }, "Model::DatabaseModel::AddRowsItems");
    return Statement::NewId(query);
}

// Ties data to a row and a column by their ids, so the caller needs all three ids first. It
// returns 0, not the cell's id.
int DatabaseModel::AddCellsItems(QSqlQuery& query, int rowId, int columnId, int dataId)
{
    Platform::AutoCriticalSection guard(lock_);
    Statement::Run(query, { rowId, columnId, dataId }, "Model::DatabaseModel::AddCellsItems");
    return 0;
}

// Only the item and plugin ids come from the caller; the four values between them are fixed.
// GetInternalInfo reads the plugin id back by the item's id.
int DatabaseModel::AddInternalInfo(int itemId, int pluginId)
{
    TRACE_METHOD("Model::DatabaseModel::AddInternalInfo");
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    return Statement::Insert(query, Text("EXECUTE PROCEDURE INSERT_INTERNALINFO (?, ?, ?, ?, ?, ?)"),
        { itemId, -1, QByteArray(), 1, QString(), pluginId }, "Model::DatabaseModel::AddInternalInfo");
}

PluginManager::InternalInfo DatabaseModel::GetInternalInfo(int itemId)
{
    const char* const context = "Model::DatabaseModel::GetInternalInfo";
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    Statement::Prepare(query, QStringLiteral("SELECT PLUGIN_ID FROM INTERNALINFO WHERE ID_KRITEM = ?"), context);
    Statement::Run(query, { itemId }, context);
    PluginManager::InternalInfo info;
    // Without a row the info keeps its default state. The id is read as unsigned and kept in 32
    // signed bits, so 4294967295 becomes -1.
    if (query.next())
        info.SetPluginId(static_cast<int32_t>(query.value(0).toUInt()));
    return info;
}

void DatabaseModel::RemoveNode(int itemId)
{
    const CaseChanges::Scope change(changes_);
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    // The meanings of binaries and grids, whose parent counts them privately.
    Statement::Insert(
        query, Text("EXECUTE PROCEDURE REMOVE_TREE_ITEM (?, ?, ?)"), { itemId, 4, 5 }, "Model::DatabaseModel::RemoveNode");
}

// The id is bound as the variant it comes in, so a null variant reaches the procedure as SQL NULL.
void DatabaseModel::CleanBinary(const QVariant& binaryId)
{
    TRACE_METHOD("Model::DatabaseModel::CleanBinary");
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    Statement::Prepare(query, Text("EXECUTE PROCEDURE CLEAN_BINARY(?)"), "Model::DatabaseModel::CleanBinary");
    Statement::Run(query, { binaryId }, "Model::DatabaseModel::CleanBinary");
}

// Type, bytes and crypt mode change together, so the stored mode keeps matching the bytes. The id
// is bound last because its placeholder stands in the WHERE clause; an id that matches no row
// changes nothing.
void DatabaseModel::UpdateData(int dataId, int type, const QByteArray& data, int crypted)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    Statement::Prepare(
        query, Text("UPDATE DATAS SET \"TYPE\"=?, DATA=?, CRYPTED=? WHERE ID=?"), "Model::DatabaseModel::UpdateData");
    const QByteArray stored = DatabaseCryptor::Encrypt(crypted, data.constData(), data.size());
    Statement::Run(query, { type, stored, crypted, dataId }, "Model::DatabaseModel::UpdateData");
}

} // namespace Model
