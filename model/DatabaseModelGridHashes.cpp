#include "model/DatabaseModel.h"

#include "model/Statement.h"

#include <QSqlQuery>

namespace Model {

void DatabaseModel::UpdateGridHashes(const GridHashList& hashes)
{
    const char* const context = "Model::DatabaseModel::UpdateGridHashes";
    Platform::AutoCriticalSection guard(lock_);
    // The hash of a grid's rows goes into the same transaction as the rows.
    QSqlQuery query = GetBulkWriteQuery();
    for (const auto& hash : hashes) {
        Statement::Prepare(query, QStringLiteral("UPDATE \"GRIDS\" SET \"HASH\"=:a WHERE ID=%1;").arg(hash.second), context);
        query.bindValue(QStringLiteral(":a"), hash.first);
        if (!query.exec())
            ReportQueryError(query, context);
    }
}

} // namespace Model
