/*
 * Finds or creates the root item of the case tree and keeps its wrapper in root_, so later calls
 * to GetRootNode need no query. Both methods work under lock_.
 */
#include "model/DatabaseModel.h"

#include "model/Statement.h"
#include "model/tree/FolderWrapper.h"
#include "model/tree/ItemKind.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/contract/NodeCallbacks.h"

#include <QDateTime>
#include <QSqlQuery>

namespace Model {

std::shared_ptr<FolderWrapper> DatabaseModel::GetRootNode()
{
    const char* const context = "Model::DatabaseModel::GetRootNode";
    TRACE_METHOD(context);
    Platform::AutoCriticalSection guard(lock_);
    // Only a found root is kept. While the case has none, the result is null and the next call
    // queries again.
    if (root_)
        return root_;
    QSqlQuery query = GetQuery();
    Statement::Prepare(query, QStringLiteral("SELECT ID FROM KRITEMS WHERE MEANING=?"), context);
    Statement::Run(query, { ItemKind::Root.meaning }, context);
    if (query.next()) {
        root_ = std::make_shared<FolderWrapper>(this, model_);
        root_->SetID(query.value(0).toUInt());
    }
    return root_;
}

std::shared_ptr<FolderWrapper> DatabaseModel::CreateRootNode(const QString& name)
{
    TRACE_METHOD("Model::DatabaseModel::CreateRootNode");
    Platform::AutoCriticalSection guard(lock_);
    // Dropped before the insert, so that a failing AddKRItem does not leave the former root in
    // place.
    root_.reset();
    const int itemId
        = AddKRItem(name, ItemKind::Root.icon, ItemKind::Root.meaning, ItemKind::Root.dataType, QVariant(QVariant::Int));
    auto root = std::make_shared<FolderWrapper>(this, model_);
    root->SetID(static_cast<uint32_t>(itemId));
    // Set before the properties are written, so GetRootNode already finds this node during that
    // call.
    root_ = root;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    // The property only points into stamp, so stamp must live until SetProperties returns.
    const PluginManager::PropertyData timestamp { u"Program timestamp", reinterpret_cast<const char16_t*>(stamp.utf16()) };
    PluginManager::INodeCallbacks& table = root->GetCallbacks()->Node;
    table.SetProperties(table.UserData, &timestamp, 1);
    rootNodeCreated_ = true;
    return root;
}

} // namespace Model
