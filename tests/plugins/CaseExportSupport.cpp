/*
 * Builds what a workbook should contain straight from the case database and runs the export that
 * is compared with it. CaseTable copies one grid's captions and rows when it is constructed; it
 * serves both the grid reads that arrive through slotGetTable and the expected rows of
 * WorkbookRowsOf. RunExport starts the export and keeps an event loop turning until its thread
 * ends.
 */
#include "tests/plugins/CaseExportSupport.h"

#include "model/DatabaseModel.h"
#include "model/grid/GridTableCopy.h"
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/pluginside/Value.h"
#include "tests/model/RowCells.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

CaseTable::CaseTable(Model::DatabaseModel& database, int gridId)
{
    database.GridReads().GetCaptionsForGrid(gridId, headers_);
    QList<uint32_t> rowIds;
    database.GridReads().GetRowsForGrid(gridId, rowIds, nullptr);
    for (uint32_t rowId : rowIds) {
        rowIds_.push_back(rowId);
        rows_.push_back(RowCells(database, rowId));
    }
}

int CaseTable::RowCount() const
{
    return static_cast<int>(rows_.size());
}

int CaseTable::ColumnCount() const
{
    return headers_.size();
}

QString CaseTable::HeaderText(int column) const
{
    return headers_.value(column);
}

uint32_t CaseTable::RowId(int row) const
{
    return row >= 0 && row < RowCount() ? rowIds_[static_cast<size_t>(row)] : 0;
}

const Model::RowCellsRead::Cell* CaseTable::Cell(int row, int column) const
{
    // Rows can hold different numbers of cells, so the column is checked against this row and not
    // against the captions.
    if (row < 0 || row >= RowCount() || column < 0 || column >= static_cast<int>(rows_[static_cast<size_t>(row)].size()))
        return nullptr;
    return &rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void ExportCaseModel::slotGetTable(int gridId, Model::GridTableCopy* copy)
{
    // Counts only the calls that run on the thread this model belongs to.
    guiThreadReads += QThread::currentThread() == thread() ? 1 : 0;
    copy->Read(CaseTable(*database, gridId));
}

namespace {

QString Shown(const QString& text)
{
    // Without a terminator indexOf gives -1, and left with a negative length returns the whole
    // text.
    return text.left(text.indexOf(QChar(0)));
}

// A cell as the workbook must hold it: a text of any kind by its content, binary data and pictures named only,
// any other value as the table shows it.
QString WorkbookCell(Model::DatabaseModel& database, const Model::RowCellsRead::Cell* cell)
{
    if (!cell)
        return QString();
    QByteArray value;
    const int type = database.GridReads().GetCellData(static_cast<int>(cell->cellId), value);
    if (type == PluginManager::ValueBinary || type == PluginManager::ValuePicture)
        return QStringLiteral("[BINARY DATA]");
    return type == 0 ? Shown(cell->value.text) : Model::DatabaseModel::SearchedText(type, value);
}

} // namespace

std::vector<QStringList> WorkbookRowsOf(Model::DatabaseModel& database, int gridId)
{
    const CaseTable table(database, gridId);
    std::vector<QStringList> rows(1);
    for (int column = 0; column < table.ColumnCount(); ++column)
        rows[0].append(Shown(table.HeaderText(column)));
    for (int row = 0; row < table.RowCount(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < table.ColumnCount(); ++column)
            rows.back().append(WorkbookCell(database, table.Cell(row, column)));
    }
    // The caption row is trimmed too; a row with nothing but blanks stays in the list as an empty
    // one, so row positions hold.
    for (QStringList& row : rows)
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    return rows;
}

void RunExport(ExportManager& manager, const QString& path, int timeoutMs)
{
    QEventLoop loop;
    // Queued, so the quit is delivered inside exec even if the thread finishes before the loop has
    // started.
    QObject::connect(&manager, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer::singleShot(timeoutMs, &loop, [&loop] {
        ADD_FAILURE() << "the export did not finish";
        loop.quit();
    });
    manager.SetExportPath(path, false);
    manager.slotExport(path);
    loop.exec();
    // The finished signal is sent by the thread itself just before it ends, so the real end is
    // awaited here.
    manager.wait();
}
