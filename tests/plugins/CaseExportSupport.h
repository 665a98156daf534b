#pragma once

#include "model/IModel.h"
#include "model/grid/CellValue.h"
#include "model/grid/ITableWidgetReads.h"
#include "pluginmanager/DocumentOpener.h"
#include "pluginmanager/ICaseModel.h"

#include <QStringList>

#include <vector>

class ExportManager;

namespace Model {
class DatabaseModel;
}

// The examiner's table of one grid, filled from the case as the program's model fills it.
class CaseTable : public Model::ITableWidgetReads {
public:
    CaseTable(Model::DatabaseModel& database, int gridId);

    int RowCount() const override;
    int ColumnCount() const override;
    QString HeaderText(int column) const override;
    uint32_t RowId(int row) const override;
    // Null past the row's last stored cell.
    const Model::RowCellsRead::Cell* Cell(int row, int column) const;

private:
    QStringList headers_;
    std::vector<uint32_t> rowIds_;
    std::vector<std::vector<Model::RowCellsRead::Cell>> rows_;
};

// The application model as the export sees it: it gives the case database, and serves the grid reads on
// its thread (the GUI thread) from the case's stored rows.
class ExportCaseModel : public Model::IModel, public ICaseModel {
public:
    Model::DatabaseModel* GetDatabaseModel() override { return database; }
    void slotGetTable(int gridId, Model::GridTableCopy* copy) override;

    Model::DatabaseModel* database = nullptr;
    int guiThreadReads = 0;
};

// Says that every document was opened.
class AcceptingOpener : public IDocumentOpener {
public:
    bool Open(const QString&) override { return true; }
};

// A grid of the case as its workbook sheet must hold it: captions, then rows, each cell by its value (a text of
// any kind by its content up to the terminator a plug-in may have stored with it, binary data and pictures
// named only, anything else as the examiner's table shows it), without the trailing blank cells that a workbook
// leaves out.
std::vector<QStringList> WorkbookRowsOf(Model::DatabaseModel& database, int gridId);

// Exports the manager's case to path and returns once the export thread is done, keeping this thread's
// events going meanwhile (the grid reads and the opener need them). A test failure when it takes longer
// than timeoutMs.
void RunExport(ExportManager& manager, const QString& path, int timeoutMs = 120000);
