/*
 * Carries out the reads and writes of one tree node as SQL on the case database and offers them to
 * plug-ins as a table of static functions. A table call arrives with UserData, which is cast back
 * to the wrapper, and ends in a member function or in the model. The path to the stored item leads
 * through GetKRItemID, since a grid or binary carries the ID of its own table while names, types
 * and parents live in KRITEMS. Column reads share ReadItemColumn, whose invalid result means a
 * missing item. The table functions return 1 even when the database work failed, except those that
 * answer about the parent.
 */
#include "model/tree/INodeWrapper.h"

#include "model/DatabaseModel.h"
#include "model/QueryError.h"
#include "model/Statement.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/contract/InternalInfo.h"

#include <QSqlQuery>

#include <stdexcept>

namespace Model {

namespace {

    // Node types (ICON) whose properties a SetProperties call adds to instead of replacing: the root's.
    const int RootType = 0;

    // IDs are bound as signed integers, so NotFound goes to the database as -1. A row whose column
    // is null yields 0, not NotFound.
    uint32_t ReadId(DatabaseModel& model, const QString& statement, uint32_t id, const char* context)
    {
        QSqlQuery query = model.PrepareStatement(statement, context);
        Statement::Run(query, { static_cast<int>(id) }, context);
        return query.next() ? query.value(0).toUInt() : INodeWrapper::NotFound;
    }

    // Copies by length in UTF-16 units, so the result no longer depends on the QString, which is
    // often a temporary.
    std::u16string ToU16(const QString& text)
    {
        return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    }

} // namespace

INodeWrapper::INodeWrapper(DatabaseModel* model)
    : model_(model)
{
    // The kind flags are still false here. Until SetKind is called, GetKRItemID takes the ID for a
    // KRITEMS ID.
    FillNodeTable();
}

INodeWrapper::INodeWrapper(DatabaseModel* model, std::shared_ptr<PluginManager::FolderCallbacks> parentTable)
    : model_(model)
    , parentTable_(std::move(parentTable))
{
    // The test has to look at the member: the parameter has been moved from and is empty by now.
    if (!parentTable_)
        throw std::runtime_error("Parent callback can't be empty");
    FillNodeTable();
}

INodeWrapper::~INodeWrapper() = default;

void INodeWrapper::FillNodeTable()
{
    auto table = std::make_shared<PluginManager::INodeCallbacks>();
    // Taken from an INodeWrapper pointer, the type FromUserData casts back to. It does not keep
    // the wrapper alive, so the entries may be called only while the wrapper exists.
    table->UserData = this;
    table->GetName = &INodeWrapper::OnGetName;
    table->SetName = &INodeWrapper::OnSetName;
    table->GetType = &INodeWrapper::OnGetType;
    table->SetType = &INodeWrapper::OnSetType;
    table->GetProperties = &INodeWrapper::OnGetProperties;
    table->SetProperties = &INodeWrapper::OnSetProperties;
    table->UpdateProperties = &INodeWrapper::OnUpdateProperties;
    table->GetInternalInfo = &INodeWrapper::OnGetInternalInfo;
    table->SetInternalInfo = &INodeWrapper::OnSetInternalInfo;
    table->GetParent = &INodeWrapper::OnGetParent;
    table->HasParent = &INodeWrapper::OnHasParent;
    table->Remove = &INodeWrapper::OnRemove;
    nodeTable_ = std::move(table);
}

void INodeWrapper::SetKind(bool folder, bool binary, bool grid)
{
    folder_ = folder;
    binary_ = binary;
    grid_ = grid;
}

uint32_t INodeWrapper::GetKRItemID() const
{
    // A folder's ID already is the KRITEMS ID, and so is that of a wrapper without a kind, such as
    // the one GetParent makes; neither needs a query.
    if (!grid_ && !binary_)
        return id_;
    const char* const context = "Model::INodeWrapper::GetKRItemID";
    Platform::AutoCriticalSection guard(model_->GetLock());
    return ReadId(*model_,
        grid_ ? QStringLiteral("SELECT ID_KRITEM FROM GRIDS WHERE ID=?")
              : QStringLiteral("SELECT ID_KRITEM FROM BINARIES WHERE ID=?"),
        id_, context);
}

QVariant INodeWrapper::ReadItemColumn(const char* column, const char* context) const
{
    // Held over both lookups. GetKRItemID takes the same lock again on this thread for a grid or
    // binary, so the lock must be re-entrant.
    Platform::AutoCriticalSection guard(model_->GetLock());
    const uint32_t itemId = GetKRItemID();
    if (itemId == NotFound)
        return {};
    QSqlQuery query = model_->GetQuery();
    // A placeholder can stand for a value but not for a column, so the name goes into the text.
    // Pass fixed column names here, not input.
    Statement::Prepare(query, QStringLiteral("SELECT %1 FROM KRITEMS WHERE ID=?").arg(QLatin1String(column)), context);
    Statement::Run(query, { static_cast<int>(itemId) }, context);
    if (!query.next())
        return {};
    // A null column still tells that the row exists.
    return query.isNull(0) ? QVariant(QStringLiteral("")) : query.value(0);
}

QString INodeWrapper::GetName() const
{
    return ReadItemColumn("NAME", "Model::INodeWrapper::GetName").toString();
}

void INodeWrapper::SetName(const QString& name)
{
    Platform::AutoCriticalSection guard(model_->GetLock());
    const uint32_t itemId = GetKRItemID();
    QSqlQuery query = model_->GetQuery();
    if (!query.prepare(QStringLiteral("UPDATE KRITEMS SET NAME=? WHERE ID=?"))) {
        LogQueryError(query.lastError(), "INodeWrapper::SetName");
        return;
    }
    query.addBindValue(name);
    query.addBindValue(static_cast<int>(itemId));
    if (!query.exec())
        LogQueryError(query.lastError(), "INodeWrapper::SetName");
}

void INodeWrapper::GetType(int* out) const
{
    const QVariant icon = ReadItemColumn("ICON", "Model::INodeWrapper::GetType");
    // A null ICON arrives as valid empty text and is written as 0; a missing item fails isValid
    // and leaves the caller's value.
    if (icon.isValid() && out)
        *out = icon.toInt();
}

int INodeWrapper::SetTypeEventHandler(int type)
{
    Platform::AutoCriticalSection guard(model_->GetLock());
    const uint32_t itemId = GetKRItemID();
    QSqlQuery query = model_->GetQuery();
    if (!query.prepare(QStringLiteral("EXECUTE PROCEDURE UPDATE_KRITEM_ICON (?, ?)"))) {
        LogQueryError(query.lastError(), "INodeWrapper::SetTypeEventHandler");
        return 1;
    }
    // Bound by position: the item's ID first, then the type.
    query.addBindValue(static_cast<int>(itemId));
    query.addBindValue(type);
    if (!query.exec())
        LogQueryError(query.lastError(), "INodeWrapper::SetTypeEventHandler");
    return 1;
}

uint32_t INodeWrapper::GetNodeMeaning() const
{
    // The 0 of a missing item cannot be mistaken for a code of ItemKind, whose meanings run from 2
    // to 5.
    return ReadItemColumn("MEANING", "Model::INodeWrapper::GetNodeMeaning").toUInt();
}

uint32_t INodeWrapper::GetParentNode() const
{
    const QVariant parent = ReadItemColumn("ID_PARENT", "Model::INodeWrapper::GetParentNode");
    if (!parent.isValid())
        return NotFound;
    // The root's parent is null, which reads as the empty text here.
    return parent.toUInt();
}

INodeWrapper INodeWrapper::GetParent() const
{
    INodeWrapper parent(model_);
    // With no kind set, the parent's ID is used as it is. If this node's item is missing, the ID
    // is NotFound and the parent's column reads come back empty.
    parent.SetID(GetParentNode());
    return parent;
}

int INodeWrapper::GetProperties(const PluginManager::PropertyData** out)
{
    TRACE_METHOD("Model::INodeWrapper::GetProperties");
    const QList<QHash<QString, QString>> properties
        = model_->GetProperties(static_cast<int>(GetKRItemID()), DatabaseModel::PropertyTexts::Whole);
    propertyItems_.clear();
    propertyNames_.clear();
    propertyValues_.clear();
    propertyNames_.reserve(static_cast<size_t>(properties.size()));
    propertyValues_.reserve(static_cast<size_t>(properties.size()));
    for (const auto& property : properties) {
        // Each hash stands for one property, so its first entry is the whole of it; an empty hash
        // must not occur, as there would be no entry to read.
        propertyNames_.push_back(ToU16(property.constBegin().key()));
        propertyValues_.push_back(ToU16(property.constBegin().value()));
    }
    // The pointers are taken in a second pass, when both text vectors have their final size.
    // Growing a vector moves its strings, and a short string keeps its characters inside itself,
    // so earlier pointers would dangle.
    for (size_t index = 0; index < propertyNames_.size(); ++index)
        propertyItems_.push_back({ propertyNames_[index].c_str(), propertyValues_[index].c_str() });
    // An empty vector's data() need not be null, hence the explicit case.
    if (out)
        *out = propertyItems_.empty() ? nullptr : propertyItems_.data();
    return static_cast<int>(propertyItems_.size());
}

INodeWrapper::NodeList INodeWrapper::GetSubNodes()
{
    return children_;
}

int32_t INodeWrapper::OnGetName(void* userData, void* context, PluginManager::NameReceiver receiver)
{
    const std::u16string name = ToU16(FromUserData(userData)->GetName());
    // The text lives until this function returns, so the receiver has to copy what it wants to
    // keep.
    if (receiver)
        receiver(userData, context, name.c_str());
    return 1;
}

int32_t INodeWrapper::OnSetName(void* userData, const char16_t* name)
{
    // The name is read up to its terminating zero; a null pointer sets an empty name.
    FromUserData(userData)->SetName(name ? QString::fromUtf16(name) : QString());
    return 1;
}

int32_t INodeWrapper::OnGetType(void* userData, int32_t* type)
{
    FromUserData(userData)->GetType(type);
    return 1;
}

int32_t INodeWrapper::OnSetType(void* userData, int32_t type)
{
    return FromUserData(userData)->SetTypeEventHandler(type);
}

int32_t INodeWrapper::OnGetProperties(void* userData, void* context, PluginManager::PropertiesReceiver receiver)
{
    const PluginManager::PropertyData* items = nullptr;
    const int count = FromUserData(userData)->GetProperties(&items);
    if (receiver)
        receiver(userData, context, items, count);
    return 1;
}

int32_t INodeWrapper::OnSetProperties(void* userData, const PluginManager::PropertyData* items, int32_t count)
{
    INodeWrapper* node = FromUserData(userData);
    // Starting from RootType matters because GetType leaves it alone for a missing item, which
    // then takes the adding branch. The choice follows the current ICON: a new folder (10) has its
    // properties replaced, a node whose type was set to 0 has them added to.
    int type = RootType;
    node->GetType(&type);
    const int itemId = static_cast<int>(node->GetKRItemID());
    if (type == RootType)
        node->model_->AddPropertiesItems(itemId, items, count);
    else
        node->model_->SetPropertiesItems(itemId, items, count);
    return 1;
}

int32_t INodeWrapper::OnUpdateProperties(void* userData, const PluginManager::PropertyData* items, int32_t count)
{
    INodeWrapper* node = FromUserData(userData);
    // Adds whatever the node's type, unlike OnSetProperties.
    node->model_->AddPropertiesItems(static_cast<int>(node->GetKRItemID()), items, count);
    return 1;
}

int32_t INodeWrapper::OnGetInternalInfo(void*, PluginManager::InternalInfo*)
{
    // The host keeps no internal information per node.
    return 1;
}

int32_t INodeWrapper::OnSetInternalInfo(void*, PluginManager::InternalInfo)
{
    // Only the acquisition records the plug-in of a case, on its root.
    return 1;
}

int32_t INodeWrapper::OnGetParent(void* userData, PluginManager::FolderCallbacks** parentTable)
{
    INodeWrapper* node = FromUserData(userData);
    // A borrowed pointer, null for a node made without a parent table; this node's share keeps the
    // table alive.
    if (parentTable)
        *parentTable = node->parentTable_.get();
    // The ID comes back signed: 0 for the root, -1 for a missing item.
    return static_cast<int32_t>(node->GetParentNode());
}

int32_t INodeWrapper::OnHasParent(void* userData)
{
    // Judged by the table, not the database: a wrapper from GetParent answers 0 even if its item
    // has a stored parent.
    return FromUserData(userData)->parentTable_ ? 1 : 0;
}

int32_t INodeWrapper::OnRemove(void* userData)
{
    INodeWrapper* node = FromUserData(userData);
    // Removal goes by the KRITEMS ID, also for a grid or binary. The wrapper, its ID and its child
    // list are left as they are.
    node->model_->RemoveNode(static_cast<int>(node->GetKRItemID()));
    return 1;
}

} // namespace Model
