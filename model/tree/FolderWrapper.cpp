/*
 * Gives a folder of the evidence tree its children, for the host through GetSubNodes and the
 * Create methods, and for a plug-in through a table of static callbacks that turn userData back
 * into the wrapper. Children come from database rows, which MakeChild turns into wrappers that
 * share this folder's table as their parent table. Two caches keep wrappers alive: children_ holds
 * the created ones and those of GetSubNodes, while listedChildren_ and childData_ hold the
 * plug-in's listing, which only grows. One item may therefore have a wrapper in each.
 */
#include "model/tree/FolderWrapper.h"

#include "model/DatabaseModel.h"
#include "model/JoinedBulkWrite.h"
#include "model/Statement.h"
#include "model/grid/GridWrapper.h"
#include "model/tree/BinaryWrapper.h"
#include "model/tree/ItemKind.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QSqlQuery>

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace Model {

namespace {

    const char* const UnsafeUseText = "Unsafe using of FolderWrapper.";
    // The node types of the grids that GetChildren lists: those that show a kind of content.
    const int ListedGridTypes[] = { 1, 2, 3, 4, 6, 7, 11, 21, 23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34 };
    // The order by ID matters: GetChildrenEventHandler compares rows with its earlier listing by
    // position.
    const char* const ChildrenStatement = "SELECT ID, MEANING FROM KRITEMS WHERE ID_PARENT=? ORDER BY ID";

    // Logs before throwing, so that the trace shows the misuse even when a caller swallows the
    // exception.
    [[noreturn]] void ReportUnsafeUse()
    {
        Tracer::PrintError("%s", UnsafeUseText);
        throw std::runtime_error(UnsafeUseText);
    }

} // namespace

FolderWrapper::FolderWrapper(DatabaseModel* model, IModel* modelInterface)
    : INodeWrapper(model)
    , modelInterface_(modelInterface)
{
    FillFolderTable();
}

FolderWrapper::FolderWrapper(
    DatabaseModel* model, IModel* modelInterface, std::shared_ptr<PluginManager::FolderCallbacks> parentTable)
    : INodeWrapper(model, std::move(parentTable))
    , modelInterface_(modelInterface)
{
    FillFolderTable();
}

FolderWrapper::~FolderWrapper() = default;

// Runs in both constructors, before any child can be made, because children are handed
// folderTable_ as their parent table.
void FolderWrapper::FillFolderTable()
{
    SetKind(true, false, false);
    auto table = std::make_shared<PluginManager::FolderCallbacks>();
    CopyNodeWords(table->Node);
    table->CreateGrid = &FolderWrapper::OnCreateGrid;
    table->CreateFolder = &FolderWrapper::OnCreateFolder;
    table->CreateBinary = &FolderWrapper::OnCreateBinary;
    table->GetChildren = &FolderWrapper::OnGetChildren;
    folderTable_ = std::move(table);
}

FolderWrapper* FolderWrapper::FolderFromUserData(void* userData)
{
    return static_cast<FolderWrapper*>(FromUserData(userData));
}

// The statement must take this folder's ID as its one parameter and give the item ID, then the
// meaning. The rows are copied out under the model's lock, so that callers can run further queries
// per row after it is released.
std::vector<FolderWrapper::StoredChild> FolderWrapper::ReadChildren(const QString& statement, const char* context) const
{
    Platform::AutoCriticalSection guard(GetModel()->GetLock());
    QSqlQuery query = GetModel()->GetQuery();
    Statement::Prepare(query, statement, context);
    Statement::Run(query, { static_cast<int>(GetID()) }, context);
    std::vector<StoredChild> children;
    while (query.next())
        children.push_back({ query.value(0).toUInt(), query.value(1).toUInt() });
    return children;
}

// Leads from an item to its row in GRIDS, whose ID is what a grid wrapper carries; 0 when the item
// has no such row.
uint32_t FolderWrapper::GetOriginalGridID(uint32_t itemId) const
{
    const char* const context = "Model::FolderWrapper::GetOriginalGridID";
    Platform::AutoCriticalSection guard(GetModel()->GetLock());
    QSqlQuery query = GetModel()->GetQuery();
    Statement::Prepare(query, QStringLiteral("SELECT ID FROM GRIDS WHERE ID_KRITEM=?"), context);
    Statement::Run(query, { static_cast<int>(itemId) }, context);
    return query.next() ? query.value(0).toUInt() : 0;
}

// The same step for BINARIES: a binary wrapper carries the ID of that row, not the item's.
uint32_t FolderWrapper::GetOriginalBinaryID(uint32_t itemId) const
{
    const char* const context = "Model::FolderWrapper::GetOriginalBinaryID";
    Platform::AutoCriticalSection guard(GetModel()->GetLock());
    QSqlQuery query = GetModel()->GetQuery();
    Statement::Prepare(query, QStringLiteral("SELECT ID FROM BINARIES WHERE ID_KRITEM=?"), context);
    Statement::Run(query, { static_cast<int>(itemId) }, context);
    return query.next() ? query.value(0).toUInt() : 0;
}

// Makes a new wrapper for a row and pairs it with the callback table a plug-in gets. The table is
// a raw pointer, so whoever passes it on must keep the wrapper too. A meaning that is neither
// grid, binary nor folder gives an empty Child, which callers skip.
FolderWrapper::Child FolderWrapper::MakeChild(const StoredChild& child)
{
    if (static_cast<int>(child.meaning) == ItemKind::Grid.meaning) {
        auto grid = std::make_shared<GridWrapper>(GetModel(), modelInterface_, folderTable_);
        grid->SetID(GetOriginalGridID(child.itemId));
        // Fetched before the return moves grid away and leaves it null.
        void* table = grid->GetCallbacks();
        return { std::move(grid), table };
    }
    if (static_cast<int>(child.meaning) == ItemKind::Binary.meaning) {
        auto binary = std::make_shared<BinaryWrapper>(GetModel(), folderTable_);
        binary->SetID(GetOriginalBinaryID(child.itemId));
        void* table = binary->GetCallbacks();
        return { std::move(binary), table };
    }
    if (!ItemKind::IsFolderMeaning(static_cast<int>(child.meaning)))
        return {}; // Other meanings make no child.
    auto folder = std::make_shared<FolderWrapper>(GetModel(), modelInterface_, folderTable_);
    folder->SetID(child.itemId);
    void* table = folder->GetCallbacks().get();
    return { std::move(folder), table };
}

// Compares kind and ID, in the ID space of the kind: a folder by its item ID, a grid or binary by
// its own row. Item 12 whose GRIDS row is 3 matches a listed grid with ID 3, not one with ID 12.
bool FolderWrapper::IsListedAs(const INodeWrapper& listed, const StoredChild& child) const
{
    if (ItemKind::IsFolderMeaning(static_cast<int>(child.meaning)))
        return listed.IsFolder() && listed.GetID() == child.itemId;
    if (static_cast<int>(child.meaning) == ItemKind::Grid.meaning)
        return listed.IsGrid() && listed.GetID() == GetOriginalGridID(child.itemId);
    if (static_cast<int>(child.meaning) == ItemKind::Binary.meaning)
        return listed.IsBinary() && listed.GetID() == GetOriginalBinaryID(child.itemId);
    // Such a row was never listed; MakeChild gives nothing for it either, so the caller passes
    // over it.
    return false;
}

// The rows are read only while children_ is empty, so repeated calls return the same wrappers; a
// folder without children is queried again each time.
INodeWrapper::NodeList FolderWrapper::GetSubNodes()
{
    TRACE_METHOD("Model::FolderWrapper::GetSubNodes");
    if (!children_.empty())
        return children_;
    for (const StoredChild& child : ReadChildren(QString::fromLatin1(ChildrenStatement), "Model::FolderWrapper::GetSubNodes"))
        if (Child made = MakeChild(child); made.wrapper)
            children_.push_back(std::move(made.wrapper));
    return children_;
}

// Checks the rows against the earlier listing and appends what is new. With A and B listed and
// rows A, X, B, C, where X gives no child, A and B match positions 0 and 1, X is skipped and C is
// appended, so 3 is returned. If A's row were gone, B would not match position 0 and the call
// would throw.
int FolderWrapper::GetChildrenEventHandler(PluginManager::ChildData** children)
{
    const auto rows = ReadChildren(QString::fromLatin1(ChildrenStatement), "Model::FolderWrapper::GetChildrenEventHandler");
    // Positions count only the rows that give a child, so that an item no wrapper shows never shifts
    // the children listed after it. The cache changes only when every row matched.
    size_t position = 0;
    NodeList added;
    std::vector<PluginManager::ChildData> addedData;
    for (const StoredChild& row : rows) {
        if (position < listedChildren_.size() && IsListedAs(*listedChildren_[position], row)) {
            ++position;
            continue;
        }
        Child child = MakeChild(row);
        // A wrapper that is not listed is dropped here and takes up no position.
        if (!child.wrapper || !IsListable(*child.wrapper))
            continue;
        // A new child may only follow the whole earlier listing; here one turned up before or in
        // place of a listed child.
        if (position < listedChildren_.size())
            ReportUnsafeUse();
        addedData.push_back({ child.table, static_cast<int32_t>(row.meaning) });
        added.push_back(std::move(child.wrapper));
    }
    // The rows ran out before the listing did: a child listed earlier is no longer there.
    if (position < listedChildren_.size())
        ReportUnsafeUse();
    // Both lists grow together, so that each table pointer in childData_ has its wrapper kept
    // alive in listedChildren_.
    listedChildren_.insert(listedChildren_.end(), added.begin(), added.end());
    childData_.insert(childData_.end(), addedData.begin(), addedData.end());
    // The array belongs to this wrapper, and a later call that adds children may move it. Without
    // children the caller's pointer is left untouched.
    if (!childData_.empty() && children)
        *children = childData_.data();
    return static_cast<int>(childData_.size());
}

bool FolderWrapper::IsListable(const INodeWrapper& child)
{
    if (!child.IsGrid())
        return true;
    // The start value is in no entry of ListedGridTypes, so a grid whose type is not filled in is
    // not listed.
    int type = -1;
    child.GetType(&type);
    return std::find(std::begin(ListedGridTypes), std::end(ListedGridTypes), type) != std::end(ListedGridTypes);
}

std::shared_ptr<GridWrapper> FolderWrapper::CreateGrid(const QString& name)
{
    // The item comes first, because the grid row refers to its ID; the wrapper then carries the
    // grid row's ID.
    const int itemId = GetModel()->AddKRItem(
        name, ItemKind::Grid.icon, ItemKind::Grid.meaning, ItemKind::Grid.dataType, QVariant(static_cast<int>(GetID())));
    const int gridId = GetModel()->AddGridItem(itemId);
    auto grid = std::make_shared<GridWrapper>(GetModel(), modelInterface_, folderTable_);
    grid->SetID(static_cast<uint32_t>(gridId));
    children_.push_back(grid);
    return grid;
}

std::shared_ptr<FolderWrapper> FolderWrapper::CreateFolder(const QString& name)
{
    const int itemId = GetModel()->AddKRItem(
        name, ItemKind::Folder.icon, ItemKind::Folder.meaning, ItemKind::Folder.dataType, QVariant(static_cast<int>(GetID())));
    auto folder = std::make_shared<FolderWrapper>(GetModel(), modelInterface_, folderTable_);
    // A folder has no row of its own beside the item, so the item's ID serves directly.
    folder->SetID(static_cast<uint32_t>(itemId));
    children_.push_back(folder);
    return folder;
}

std::shared_ptr<BinaryWrapper> FolderWrapper::CreateBinary(const QString& name)
{
    // The item and its binary row join the thread's file group, which the file's write stream continues.
    DatabaseModel& model = *GetModel();
    const uint64_t creation = model.Transactions().BeginFileWrite();
    int binaryId = 0;
    {
        // The scope ends the join once both rows are added, before the wrapper is made.
        JoinedBulkWrite joined(model, creation);
        const int itemId = model.AddKRItem(name, ItemKind::Binary.icon, ItemKind::Binary.meaning, ItemKind::Binary.dataType,
            QVariant(static_cast<int>(GetID())));
        binaryId = model.AddBinaryItem(itemId);
    }
    auto binary = std::make_shared<BinaryWrapper>(GetModel(), folderTable_);
    binary->SetID(static_cast<uint32_t>(binaryId));
    // The first stream opened for writing takes this number and resets it, so later ones do not
    // continue this bulk write.
    binary->SetCreation(creation);
    children_.push_back(binary);
    return binary;
}

// A null name gives an empty one, and gridTable may be null when the caller does not want the
// table. The raw pointer outlives the local grid because CreateGrid also put it in children_.
int32_t FolderWrapper::OnCreateGrid(void* userData, const char16_t* name, PluginManager::GridCallbacks** gridTable)
{
    auto grid = FolderFromUserData(userData)->CreateGrid(name ? QString::fromUtf16(name) : QString());
    if (gridTable)
        *gridTable = grid->GetCallbacks();
    return 0;
}

int32_t FolderWrapper::OnCreateFolder(void* userData, const char16_t* name, PluginManager::FolderCallbacks** folderTable)
{
    auto folder = FolderFromUserData(userData)->CreateFolder(name ? QString::fromUtf16(name) : QString());
    if (folderTable)
        *folderTable = folder->GetCallbacks().get();
    return 0;
}

int32_t FolderWrapper::OnCreateBinary(void* userData, const char16_t* name, PluginManager::BinaryCallbacks** binaryTable)
{
    auto binary = FolderFromUserData(userData)->CreateBinary(name ? QString::fromUtf16(name) : QString());
    if (binaryTable)
        *binaryTable = binary->GetCallbacks();
    return 0;
}

// Returns the number of children in the whole listing, not just those added by this call.
int32_t FolderWrapper::OnGetChildren(void* userData, PluginManager::ChildData** children)
{
    return FolderFromUserData(userData)->GetChildrenEventHandler(children);
}

} // namespace Model
