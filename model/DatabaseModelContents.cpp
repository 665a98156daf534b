#include "model/DatabaseModel.h"

#include "model/CaseCorruptedException.h"
#include "model/ContentFeatures.h"
#include "model/QueryError.h"
#include "model/Statement.h"
#include "model/grid/GridWrapper.h"
#include "platform/tracing/Tracer.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace Model {

namespace {

    // " WHERE KRITEMS.ICON = a OR KRITEMS.ICON = b ...", nothing for no codes.
    QString IconConditions(const QList<int>& icons)
    {
        QString conditions;
        for (int index = 0; index < icons.size(); ++index)
            conditions += QStringLiteral("%1KRITEMS.ICON = %2")
                              .arg(index == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" OR "))
                              .arg(icons[index]);
        return conditions;
    }

} // namespace

QList<uint32_t> DatabaseModel::GetDatabaseContents()
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = RunRead(
        QStringLiteral("SELECT ICON FROM KRITEMS WHERE ICON <> 10 AND ICON <> 5"), "Model::DatabaseModel::GetDatabaseContents");
    QList<uint32_t> flags;
    while (query.next()) {
        const uint32_t flag = ContentFeatures::FlagOfIcon(query.value(0).toUInt());
        if (flag != 0 && !flags.contains(flag))
            flags.append(flag);
    }
    std::sort(flags.begin(), flags.end());
    return flags;
}

QList<uint32_t> DatabaseModel::GetGridsIDsByContent(const QList<int>& icons)
{
    QList<uint32_t> gridIds;
    for (const QPair<uint32_t, QString>& grid : GetNamedGridsByContent(icons))
        gridIds.append(grid.first);
    return gridIds;
}

QVector<QPair<uint32_t, QString>> DatabaseModel::GetNamedGridsByContent(const QList<int>& icons)
{
    QVector<QPair<uint32_t, QString>> grids;
    if (icons.isEmpty())
        return grids;
    // One statement for all the codes, ordered by the code's place in the list and then by grid: a statement per
    // code reads the items once per code, which holds the caller for long in a category of many codes.
    QString place = QStringLiteral(" ORDER BY CASE KRITEMS.ICON");
    for (int index = 0; index < icons.size(); ++index)
        place += QStringLiteral(" WHEN %1 THEN %2").arg(icons[index]).arg(index);
    place += QStringLiteral(" END, GRIDS.ID");
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query
        = RunRead(QStringLiteral("SELECT GRIDS.ID, KRITEMS.NAME FROM GRIDS INNER JOIN KRITEMS ON KRITEMS.ID = GRIDS.ID_KRITEM")
                + IconConditions(icons) + place,
            "Model::DatabaseModel::GetNamedGridsByContent");
    // A null name reads as an empty text, as the grid's own read gives it.
    while (query.next())
        grids.append({ query.value(0).toUInt(), query.isNull(1) ? QStringLiteral("") : query.value(1).toString() });
    return grids;
}

QList<QPair<uint32_t, uint32_t>> DatabaseModel::GetBinariesKrItemsIdsByContent(const QList<int>& icons)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = RunRead(
        QStringLiteral("SELECT BINARIES.ID, KRITEMS.ID FROM BINARIES INNER JOIN KRITEMS ON KRITEMS.ID = BINARIES.ID_KRITEM")
            + IconConditions(icons) + QStringLiteral(" ORDER BY KRITEMS.ID"),
        "Model::DatabaseModel::GetBinariesKrItemsIdsByContent");
    QList<QPair<uint32_t, uint32_t>> pairs;
    while (query.next())
        pairs.append({ query.value(0).toUInt(), query.value(1).toUInt() });
    return pairs;
}

QList<uint32_t> DatabaseModel::GetKRITEMSIDsByContent(const QList<int>& icons)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = RunRead(
        QStringLiteral("SELECT KRITEMS.ID FROM KRITEMS") + IconConditions(icons), "Model::DatabaseModel::GetKRITEMSIDsByContent");
    QList<uint32_t> itemIds;
    while (query.next())
        itemIds.append(query.value(0).toUInt());
    return itemIds;
}

int DatabaseModel::GetGridIDsByKRItemID(int itemId, int& icon)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = RunRead(QStringLiteral("SELECT GRIDS.ID, KRITEMS.ICON FROM GRIDS LEFT JOIN KRITEMS ON GRIDS.ID_KRITEM = "
                                             "KRITEMS.ID WHERE GRIDS.ID_KRITEM = %1")
                                  .arg(itemId),
        "Model::DatabaseModel::GetGridIDsByKRItemID");
    if (!query.next()) {
        icon = 0;
        return 0;
    }
    icon = query.value(1).toInt();
    return query.value(0).toInt();
}

int DatabaseModel::GetKRITEMSIDByBinaryID(int binaryId)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = RunRead(QStringLiteral("SELECT BINARIES.ID_KRITEM FROM BINARIES WHERE ID = %1").arg(binaryId),
        "Model::DatabaseModel::GetKRITEMSIDByBinaryID");
    return query.next() ? query.value(0).toInt() : -1;
}

QString DatabaseModel::GetNameByKrItemID(int itemId)
{
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = RunRead(
        QStringLiteral("SELECT NAME FROM KRITEMS WHERE ID = %1").arg(itemId), "Model::DatabaseModel::GetNameByKrItemID");
    return query.next() ? query.value(0).toString() : QString();
}

QString DatabaseModel::GetTreePath(int itemId)
{
    const char* const context = "Model::DatabaseModel::GetTreePath";
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    Statement::Prepare(query, QStringLiteral("SELECT NEWID, TITLE FROM GET_TREE_PATH(?)"), context);
    Statement::Run(query, { itemId }, context);
    if (!query.next())
        return {};
    // The item's own name comes first, then each ancestor's; the last row has no name. The procedure follows the
    // parents as the case has them: an item that is its own ancestor would go round for ever, so each comes once.
    QSet<int> seen { query.value(0).toInt() };
    QString path = query.value(1).toString();
    while (NextRecord(query, context)) {
        const int ancestor = query.value(0).toInt();
        if (!query.value(0).isNull() && seen.contains(ancestor)) {
            Tracer::PrintError("%s -> item %d is its own ancestor.", context, ancestor);
            throw Utils::CaseCorruptedException();
        }
        seen.insert(ancestor);
        const QString title = query.value(1).toString();
        if (!title.isEmpty())
            path = title + QLatin1Char('\\') + path;
    }
    return path;
}

QList<uint32_t> DatabaseModel::GetGrids()
{
    const char* const context = "Model::DatabaseModel::GetGrids";
    Platform::AutoCriticalSection guard(lock_);
    QSqlQuery query = GetQuery();
    Statement::Prepare(query, QStringLiteral("SELECT GRIDS.ID FROM GRIDS"), context);
    Statement::Run(query, {}, context);
    QList<uint32_t> gridIds;
    while (query.next())
        gridIds.append(query.value(0).toUInt());
    return gridIds;
}

QString DatabaseModel::GetGridName(int gridId)
{
    // Only the name is read, for which the grid needs neither a parent nor the model interface.
    GridWrapper grid(this, nullptr);
    grid.SetID(static_cast<uint32_t>(gridId));
    return grid.GetName();
}

} // namespace Model
