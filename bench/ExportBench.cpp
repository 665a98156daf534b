#include "bench/BenchCase.h"
#include "bench/BinaryFiles.h"
#include "bench/BulkRows.h"
#include "bench/Modes.h"
#include "bench/StallProbe.h"

#include "model/IModel.h"
#include "model/grid/GridRowReads.h"
#include "model/grid/GridTableCopy.h"
#include "model/grid/ITableWidgetReads.h"
#include "model/tree/FolderWrapper.h"
#include "pluginmanager/ExportManager.h"
#include "pluginmanager/ICaseModel.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/NodeCallbacks.h"
#include "pluginmanager/pluginside/Value.h"
#include "widgets/CaseGridSource.h"
#include "widgets/CustomTableModel.h"

#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTableWidgetItem>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// Exports a case of one grid of mixed cells and some stored files to a workbook through the program's path (the
// export manager, the workbook plug-in and the grid tables' reads, the model's table copies served on this thread
// as the GUI thread serves them), against a ceiling measured in the same run: one plain statement fetching the
// same values in order, deciphered and decoded, and libxlsxwriter writing the same cells straight from memory.
namespace Bench {

namespace {

    const int SmallRows = 10000;
    const int LargeRows = 100000;
    const int StoredFiles = 200;
    const int64_t StoredFileSize = 64 * 1024;
    const int LoaderService = 21;
    // A phone's case as an examiner meets it: its messages and its contacts.
    const int PhoneMessages = 10800;
    const int PhoneContacts = 500;

    // The examiner's table of a grid as the program's model makes it: the table model of a case table over the
    // case, made at the first read of the grid and kept (CustomTableModel reads no cell for a copy).
    class BenchTable : public Model::ITableWidgetReads {
    public:
        BenchTable(Model::DatabaseModel& database, int gridId)
            : database_(&database, [](Model::DatabaseModel*) {})
            , model_(std::make_unique<DatabaseGridSource>(database_, gridId))
        {
        }
        int RowCount() const override { return model_.RowCount(); }
        int ColumnCount() const override { return model_.ColumnCount(); }
        QString HeaderText(int column) const override
        {
            const QTableWidgetItem* header = model_.horizontalHeaderItem(column);
            return header ? header->text() : QString();
        }
        uint32_t RowId(int row) const override { return model_.RowId(row); }

    private:
        // The table reads the case only while its model is kept, here without owning it.
        std::shared_ptr<Model::DatabaseModel> database_;
        CustomTableModel model_;
    };

    // The application model as the export reaches it; it answers on this thread, the program's GUI thread.
    class BenchModel : public Model::IModel, public ICaseModel {
    public:
        Model::DatabaseModel* GetDatabaseModel() override { return database; }
        void slotGetTable(int gridId, Model::GridTableCopy* copy) override
        {
            std::unique_ptr<BenchTable>& table = tables_[gridId];
            if (!table)
                table = std::make_unique<BenchTable>(*database, gridId);
            copy->Read(*table);
        }

        Model::DatabaseModel* database = nullptr;

    private:
        std::map<int, std::unique_ptr<BenchTable>> tables_;
    };

    PluginManager::DateTime Moment(int row, int shift)
    {
        return PluginManager::DateTime(
            2023, 1 + row % 12, 1 + row % 28, (row + shift) % 24, row % 60, (row * 7 + shift) % 60, row % 1000);
    }

    // One row of the mixed grid: texts of the three kinds, an int, a 64-bit int, a double, two date-times and, in
    // every tenth row, binary data.
    std::vector<PluginManager::Value> MixedRow(int row)
    {
        PluginManager::Value body;
        body.SetText2(QStringLiteral("Message %1: see you at the pier at ten, bring the papers").arg(row).toStdU16String());
        PluginManager::Value folder;
        folder.SetText3(row % 3 == 0 ? u"Inbox" : u"Sent");
        const PluginManager::Value attachment = row % 10 == 0
            ? PluginManager::Value(std::vector<uint8_t>(48, static_cast<uint8_t>(row)))
            : PluginManager::Value(u"none");
        return { PluginManager::Value(QStringLiteral("Contact %1").arg(row).toStdU16String()), body, folder,
            PluginManager::Value(int32_t(row)), PluginManager::Value(int64_t(row) * 1000003), PluginManager::Value(row * 0.25),
            PluginManager::Value(Moment(row, 0)), attachment,
            PluginManager::Value(QStringLiteral("+1 555 %1").arg(row % 10000, 4, 10, QChar('0')).toStdU16String()),
            PluginManager::Value(Moment(row, 5)) };
    }

    // One row of a contacts grid: names, numbers and addresses as texts, a birthday and, in every fifth row, a
    // small picture.
    std::vector<PluginManager::Value> ContactRow(int row)
    {
        const auto text = [](const QString& value) { return PluginManager::Value(value.toStdU16String()); };
        PluginManager::Value picture(u"");
        if (row % 5 == 0)
            picture.SetPicture(std::vector<uint8_t>(2048, static_cast<uint8_t>(row)));
        return { text(QStringLiteral("Given%1").arg(row)), text(QStringLiteral("Family%1").arg(row)),
            text(QStringLiteral("+1 555 %1").arg(row, 4, 10, QChar('0'))),
            text(QStringLiteral("+1 555 9%1").arg(row, 3, 10, QChar('0'))),
            text(QStringLiteral("contact%1@example.org").arg(row)), text(QStringLiteral("Company %1").arg(row % 40)),
            text(QStringLiteral("%1 Harbour Street").arg(row)), PluginManager::Value(Moment(row, 3)), picture,
            text(QStringLiteral("Met at the conference, row %1").arg(row)) };
    }

    using RowMaker = std::vector<PluginManager::Value> (*)(int row);

    // A grid written through its grid table, as a plug-in writes it.
    void WriteGrid(PluginManager::FolderCallbacks* folder, const std::u16string& name, int rows, RowMaker makeRow)
    {
        PluginManager::GridCallbacks* grid = NewGrid(folder, name);
        std::vector<PluginManager::CellData> records(Columns);
        for (int row = 0; row < rows; ++row) {
            const std::vector<PluginManager::Value> values = makeRow(row);
            for (int column = 0; column < Columns; ++column) {
                const auto& bytes = values[static_cast<size_t>(column)].GetData();
                records[static_cast<size_t>(column)]
                    = { values[static_cast<size_t>(column)].GetType(), bytes.data(), static_cast<int32_t>(bytes.size()) };
            }
            if (grid->AddRow(grid->Node.UserData, records.data(), Columns, row) != 1)
                throw std::runtime_error("AddRow failed");
        }
        if (grid->EndRows(grid->Node.UserData) != 1)
            throw std::runtime_error("EndRows failed");
    }

    void StoreFiles(Model::DatabaseModel& database)
    {
        std::vector<unsigned char> pool(static_cast<size_t>(StoredFiles * StoredFileSize));
        std::mt19937 random(17);
        for (unsigned char& byte : pool)
            byte = static_cast<unsigned char>(random());
        std::vector<File> files;
        for (int index = 0; index < StoredFiles; ++index)
            files.push_back({ index * StoredFileSize, StoredFileSize });
        StoreThroughStreams(database, *FilesFolder(database), files, pool, 0);
    }

    // Seconds of the export through the program's path, with the longest stall of this thread meanwhile.
    double ExportThroughProgram(BenchModel& model, const QString& path, std::chrono::milliseconds& stall)
    {
        ExportManager* manager = ExportManager::Instance();
        manager->SetModel(&model);
        manager->SetIncludeCaseInfo(true);
        QEventLoop loop;
        QObject::connect(manager, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        StallProbe probe;
        const double seconds = SecondsOf([&] {
            manager->SetExportPath(path, false);
            manager->slotExport(path);
            loop.exec();
            manager->wait();
        });
        stall = probe.LongestStall();
        const QString error = manager->GetErrorText();
        ExportManager::DeleteInstance();
        if (!error.isEmpty())
            throw std::runtime_error("the export failed: " + error.toStdString());
        return seconds;
    }

    // A cell as the ceiling's writer takes it, decoded from the stored value.
    struct MemoryCell {
        enum Kind { Text, Number, Date } kind = Text;
        std::string text;
        double number = 0;
        lxw_datetime date {};
    };

    MemoryCell Decode(int type, const QByteArray& plain)
    {
        PluginManager::Value value;
        value.Set(std::vector<uint8_t>(plain.begin(), plain.end()), type);
        MemoryCell cell;
        switch (type) {
        case PluginManager::ValueText:
            cell.text = QString::fromStdU16String(value.ToString()).toStdString();
            break;
        case PluginManager::ValueText2:
            cell.text = QString::fromStdU16String(value.GetText2()).toStdString();
            break;
        case PluginManager::ValueText3:
            cell.text = QString::fromStdU16String(value.GetText3()).toStdString();
            break;
        case PluginManager::ValueInt:
            cell.kind = MemoryCell::Number;
            cell.number = value.GetInt();
            break;
        case PluginManager::ValueInt64:
            cell.kind = MemoryCell::Number;
            cell.number = static_cast<double>(value.GetInt64());
            break;
        case PluginManager::ValueDouble:
            cell.kind = MemoryCell::Number;
            cell.number = value.GetDouble();
            break;
        case PluginManager::ValueDateTime: {
            const PluginManager::DateTime moment = value.GetDateTime();
            cell.kind = MemoryCell::Date;
            cell.date = { moment.GetYear(), moment.GetMonth(), moment.GetDay(), moment.GetHour(), moment.GetMinute(),
                static_cast<double>(moment.GetSecond()) };
            break;
        }
        default:
            cell.text = "[BINARY DATA]";
        }
        return cell;
    }

    // The engine's fetch of the grid's values in row and column order, deciphered and decoded: the row IDs with one
    // statement, then the values as the export's own reads fetch them, the cheapest way found, a few rows per
    // statement with each value in its result row. The cells' room is taken at once: growing it cell by cell
    // moves every cell again and again.
    std::vector<MemoryCell> FetchGrid(Model::DatabaseModel& database, size_t expectedCells)
    {
        const int gridId = static_cast<int>(database.GetGrids().value(0));
        std::vector<MemoryCell> cells;
        cells.reserve(expectedCells);
        QList<uint32_t> rowIds;
        database.GridReads().GetRowsForGrid(gridId, rowIds, nullptr);
        const QVector<uint32_t> order(rowIds.begin(), rowIds.end());
        Model::GridRowReads reads(database);
        for (int row = 0; row < order.size(); ++row) {
            for (const Model::GridRowReads::Cell& cell : reads.Read(order, row, Columns))
                cells.push_back(Decode(cell.type, cell.bytes));
        }
        return cells;
    }

    void WriteFromMemory(const QString& path, const std::vector<MemoryCell>& cells)
    {
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        options.use_zip64 = LXW_TRUE;
        lxw_workbook* workbook = workbook_new_opt(path.toStdString().c_str(), &options);
        if (!workbook)
            throw std::runtime_error("the ceiling's workbook could not be created");
        lxw_format* dateFormat = workbook_add_format(workbook);
        format_set_num_format(dateFormat, "mm/dd/yyyy hh:mm:ss");
        lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Messages");
        for (uint16_t column = 0; column < Columns; ++column)
            worksheet_write_string(sheet, 0, column, "Column", nullptr);
        for (size_t index = 0; index < cells.size(); ++index) {
            const auto row = static_cast<lxw_row_t>(1 + index / Columns);
            const auto column = static_cast<lxw_col_t>(index % Columns);
            const MemoryCell& cell = cells[index];
            if (cell.kind == MemoryCell::Number)
                worksheet_write_number(sheet, row, column, cell.number, nullptr);
            else if (cell.kind == MemoryCell::Date)
                worksheet_write_datetime(sheet, row, column, const_cast<lxw_datetime*>(&cell.date), dateFormat);
            else
                worksheet_write_string(sheet, row, column, cell.text.c_str(), nullptr);
        }
        if (workbook_close(workbook) != LXW_NO_ERROR)
            throw std::runtime_error("the ceiling's workbook could not be written");
    }

    struct Figures {
        double exportSeconds = 0;
        double ceilingSeconds = 0;
        std::chrono::milliseconds stall { 0 };
    };

    Figures Measure(int rows)
    {
        BenchModel model;
        BenchCase benchCase(&model);
        Model::DatabaseModel& database = benchCase.Database();
        model.database = &database;
        auto root = database.CreateRootNode(QStringLiteral("Bench"));
        WriteGrid(root->GetCallbacks().get(), u"Messages", rows, &MixedRow);
        StoreFiles(database);

        QTemporaryDir folder;
        Figures figures;
        figures.exportSeconds = ExportThroughProgram(model, folder.filePath(QStringLiteral("program.xlsx")), figures.stall);
        std::vector<MemoryCell> cells;
        const size_t expectedCells = static_cast<size_t>(rows) * Columns;
        const double fetch = SecondsOf([&] { cells = FetchGrid(database, expectedCells); });
        if (cells.size() != expectedCells)
            throw std::runtime_error("the ceiling's fetch read another number of cells");
        const double write = SecondsOf([&] { WriteFromMemory(folder.filePath(QStringLiteral("ceiling.xlsx")), cells); });
        database.CloseThreadConnection();
        figures.ceilingSeconds = fetch + write;
        std::printf("export: %d rows x %d mixed cells and %d stored files: through the program %.2f s (%.0f rows/s, "
                    "longest stall of the serving thread %lld ms); ceiling %.2f s (fetch and decipher %.2f s, "
                    "libxlsxwriter from memory %.2f s)\n",
            rows, Columns, StoredFiles, figures.exportSeconds, rows / figures.exportSeconds,
            static_cast<long long>(figures.stall.count()), figures.ceilingSeconds, fetch, write);
        std::fflush(stdout);
        return figures;
    }

    // Seconds of a phone-sized case's export through the program's path.
    double MeasurePhone()
    {
        BenchModel model;
        BenchCase benchCase(&model);
        Model::DatabaseModel& database = benchCase.Database();
        model.database = &database;
        auto root = database.CreateRootNode(QStringLiteral("Phone"));
        WriteGrid(root->GetCallbacks().get(), u"Messages", PhoneMessages, &MixedRow);
        WriteGrid(root->GetCallbacks().get(), u"Contacts", PhoneContacts, &ContactRow);
        QTemporaryDir folder;
        std::chrono::milliseconds stall { 0 };
        const double seconds = ExportThroughProgram(model, folder.filePath(QStringLiteral("phone.xlsx")), stall);
        database.CloseThreadConnection();
        std::printf("phone: %d messages and %d contacts through the program %.2f s (longest stall of the serving "
                    "thread %lld ms)\n",
            PhoneMessages, PhoneContacts, seconds, static_cast<long long>(stall.count()));
        std::fflush(stdout);
        return seconds;
    }

} // namespace

int RunExport()
{
    const QString plugins = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
    if (Loader::Instance()->InitializeLoader(1, 0, 0, 1, plugins.toStdU16String().c_str(), LoaderService) != 0)
        throw std::runtime_error("the plug-ins could not be loaded");
    const Figures small = Measure(SmallRows);
    const Figures large = Measure(LargeRows);
    const double phone = MeasurePhone();
    std::printf("RESULT export ratio=%.2f scaling=%.2f phone=%.2f\n", large.ceilingSeconds / large.exportSeconds,
        large.exportSeconds / small.exportSeconds, phone);
    return 0;
}

} // namespace Bench
