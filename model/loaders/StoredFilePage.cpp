#include "model/loaders/StoredFilePage.h"

#include "model/DatabaseModel.h"
#include "model/QueryError.h"
#include "model/Statement.h"

#include <QVariantList>

#include <algorithm>

namespace Model {

namespace {

    const char* const Context = "Model::StoredFilePage";

    // Each named file's item and the item that it lies in. A file without its item, or an item without its
    // parent, still gives its row; an item whose parent is not set is looked up as item 0, as the tree does.
    QString FactsStatement()
    {
        QString places = QStringLiteral("?");
        for (int place = 1; place < StoredFilePage::FactsPerStatement; ++place)
            places += QStringLiteral(", ?");
        return QStringLiteral("SELECT BINARIES.ID, KRITEMS.ID, KRITEMS.NAME, KRITEMS.ICON, PARENTS.NAME FROM BINARIES"
                              " LEFT JOIN KRITEMS ON KRITEMS.ID = BINARIES.ID_KRITEM"
                              " LEFT JOIN KRITEMS PARENTS ON PARENTS.ID = COALESCE(KRITEMS.ID_PARENT, 0)"
                              " WHERE BINARIES.ID IN (")
            + places + QStringLiteral(")");
    }

} // namespace

StoredFilePage::StoredFilePage(DatabaseModel& model)
    : model_(model)
    , read_(model)
    , factsQuery_(model.Transactions().GetKeptTransactionQuery())
    , statements_(BinaryDataStream::PrepareReadStatements(model))
{
    Platform::AutoCriticalSection guard(model_.GetLock());
    factsQuery_.setForwardOnly(true);
    Statement::Prepare(factsQuery_, FactsStatement(), Context);
}

StoredFilePage::ItemFacts StoredFilePage::Facts(const QList<int>& binaryIds, int index)
{
    const int binaryId = binaryIds.at(index);
    auto found = facts_.find(binaryId);
    if (found == facts_.end()) {
        ReadFacts(binaryIds, index);
        found = facts_.find(binaryId);
    }
    return found->second;
}

void StoredFilePage::ReadFacts(const QList<int>& binaryIds, int first)
{
    Platform::AutoCriticalSection guard(model_.GetLock());
    QVariantList parameters;
    const int end = std::min(static_cast<int>(binaryIds.size()), first + FactsPerStatement);
    for (int index = first; index < end; ++index) {
        facts_.try_emplace(binaryIds[index]);
        parameters.append(binaryIds[index]);
    }
    // Fewer files fill the statement's places by naming the last one again.
    while (parameters.size() < FactsPerStatement)
        parameters.append(parameters.constLast());
    Statement::Run(factsQuery_, parameters, Context);
    while (NextRecord(factsQuery_, Context)) {
        // A file whose item is missing keeps no name and no icon.
        if (factsQuery_.isNull(1))
            continue;
        ItemFacts& item = facts_[factsQuery_.value(0).toInt()];
        item.name = factsQuery_.value(2).toString();
        // An icon without a value reads as 0, as the tree reads it.
        item.icon = factsQuery_.isNull(3) ? 0 : factsQuery_.value(3).toInt();
        item.parentName = factsQuery_.value(4).toString();
    }
}

BinaryDataStream& StoredFilePage::Open(int binaryId)
{
    if (stream_)
        stream_->Initialize(binaryId, BinaryDataStream::ReadMode);
    else
        stream_ = std::make_unique<BinaryDataStream>(&model_, binaryId, statements_);
    return *stream_;
}

} // namespace Model
