/*
 * Holds columns and rows in memory and hands them to the host in a fixed order: captions, each row
 * with its index, then the end call. The changing methods touch only the stored data, and nothing
 * reaches the host before Save. NormaliseRows brings stored rows to the width of the columns,
 * while newly added rows keep their own width until the next change of columns or added row. The
 * Read methods ask the host and leave the stored data alone, so their answers can differ from it.
 */
#include "pluginmanager/pluginside/Grid.h"

#include "platform/tracing/Tracer.h"
#include "platform/utils/TextConversion.h"

#include <exception>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace PluginManager {

namespace {

    std::string Decimal(int32_t number)
    {
        std::ostringstream text;
        text << number;
        if (text.fail())
            throw std::runtime_error("Failed convertion");
        return text.str();
    }

    [[noreturn]] void Fail(const std::string& message)
    {
        // The message goes in as an argument, not as the format, because a grid name in it may
        // contain percent signs.
        Tracer::PrintError("%s", message.c_str());
        throw std::runtime_error(message);
    }

} // namespace

Grid::Grid(GridCallbacks* table)
    : INode(table ? &table->Node : nullptr)
{
}

GridCallbacks* Grid::GetCallbacks() const
{
    return reinterpret_cast<GridCallbacks*>(table_);
}

template <typename Entry> Entry Grid::GridEntry(Entry GridCallbacks::*entry) const
{
    GridCallbacks* table = GetCallbacks();
    // A null table yields a null entry, so callers need to test only the entry before they read
    // table_->UserData.
    return table ? table->*entry : nullptr;
}

void Grid::NormaliseRows(size_t first)
{
    for (size_t i = first; i < rows_.size(); ++i)
        rows_[i].resize(columns_.size());
}

void Grid::SetColumns(const std::vector<Column>& columns)
{
    columns_ = columns;
    NormaliseRows();
}

void Grid::AddColumn(const Column& column)
{
    columns_.push_back(column);
    NormaliseRows();
}

void Grid::AddColumn(const std::u16string& caption, int32_t type)
{
    AddColumn(Column { caption, type });
}

void Grid::SetCell(size_t row, size_t column, const Value& value)
{
    // Checked before the rows grow, so a bad column leaves the grid unchanged.
    if (column >= columns_.size())
        throw std::out_of_range("indexCol param is greater then captions count");
    const size_t count = rows_.size();
    if (row >= count) {
        rows_.resize(row + 1);
        // The rows just made have no cells yet and must be widened before the write below. With 2
        // rows stored, setting row 4 grows the grid to 5 and widens rows 2, 3 and 4.
        NormaliseRows(count);
    }
    rows_[row][column] = value;
}

void Grid::AddRow(const Row& row)
{
    NormaliseRows();
    rows_.push_back(row);
}

void Grid::AddRows(const std::vector<Row>& rows)
{
    NormaliseRows();
    rows_.insert(rows_.end(), rows.begin(), rows.end());
}

void Grid::SendCaptions()
{
    std::vector<CaptionData> captions;
    captions.reserve(columns_.size());
    // The size is in bytes and counts the terminating zero: "Name" gives 2 * (4 + 1) = 10. The
    // text pointers refer to columns_, which must not change until the host's call returns.
    for (const Column& column : columns_)
        captions.push_back({ column.type, column.caption.c_str(), static_cast<int32_t>(2 * (column.caption.size() + 1)) });
    const auto setCaptions = GridEntry(&GridCallbacks::SetCaptions);
    // Here 0 means failure, the reverse of the folder's create entries.
    if (!setCaptions || setCaptions(table_->UserData, captions.data(), static_cast<int32_t>(captions.size())) == 0)
        throw std::runtime_error("Can't set caption");
}

int32_t Grid::SendRows()
{
    const auto addRow = GridEntry(&GridCallbacks::AddRow);
    std::vector<CellData> cells;
    for (size_t j = 0; j < rows_.size(); ++j) {
        const int32_t index = static_cast<int32_t>(j);
        cells.clear();
        for (const Value& value : rows_[j]) {
            const auto& bytes = value.GetData();
            cells.push_back({ value.GetType(), bytes.empty() ? nullptr : bytes.data(), static_cast<int32_t>(bytes.size()) });
        }
        // Stops at the first refused row, so later rows are not sent. A missing entry counts as a
        // refusal of row 0, but goes unnoticed when there are no rows.
        if (!addRow || addRow(table_->UserData, cells.data(), static_cast<int32_t>(cells.size()), index) == 0) {
            Tracer::PrintError("Can't set row number %d", index);
            return index;
        }
    }
    return -1;
}

void Grid::Save()
{
    // The column is added to the grid itself, so it is still there after Save and any stored rows
    // are resized to one cell.
    if (columns_.empty())
        AddColumn(u"There is no data to display.", 1);
    // Throws before any row is sent, in which case the end call is not made either.
    SendCaptions();

    // The host's bulk write is ended whatever happened to the rows.
    int32_t failedRow = -1;
    // Holds an exception from the rows until the end call has been made.
    std::exception_ptr rowError;
    try {
        failedRow = SendRows();
    } catch (...) {
        rowError = std::current_exception();
    }
    bool ended = false;
    try {
        const auto endRows = GridEntry(&GridCallbacks::EndRows);
        ended = endRows && endRows(table_->UserData) != 0;
    } catch (const std::exception& error) {
        // An exception from the end call leaves Save only if the rows raised none; otherwise it is
        // just traced and the earlier one is rethrown below.
        if (!rowError)
            throw;
        Tracer::PrintError("Can't end the rows after a failed row: %s", error.what());
    } catch (...) {
        if (!rowError)
            throw;
        Tracer::PrintError("Can't end the rows after a failed row");
    }
    if (rowError)
        std::rethrow_exception(rowError);

    if (failedRow < 0 && ended)
        return;
    if (failedRow < 0)
        Fail("Can't save grid " + Utilities::Common::NarrowString(GetName()));
    // If row 3 is refused and the end call fails too, the text is "Can't set row number 3 and then
    // save grid " and the name.
    std::string message = "Can't set row number " + Decimal(failedRow);
    if (!ended)
        message += " and then save grid " + Utilities::Common::NarrowString(GetName());
    Fail(message);
}

std::vector<Grid::Column> Grid::ReadCaptions()
{
    CaptionData* records = nullptr;
    int32_t count = 0;
    // The entry's result is not looked at; if it writes no array, the column list comes back
    // empty.
    if (const auto getCaptions = GridEntry(&GridCallbacks::GetCaptions))
        getCaptions(table_->UserData, &records, &count);
    // The host hands the array over; its texts stay the host's.
    const std::unique_ptr<CaptionData[]> owned(records);
    std::vector<Column> columns;
    for (int32_t i = 0; records && i < count; ++i)
        columns.push_back({ records[i].data ? records[i].data : u"", records[i].type });
    return columns;
}

Grid::Row Grid::ReadRow(int32_t index)
{
    CellData* records = nullptr;
    int32_t count = 0;
    if (const auto getRow = GridEntry(&GridCallbacks::GetRow))
        getRow(table_->UserData, &records, &count, index);
    // Frees the array with delete[] on every way out, also when copying a cell throws.
    const std::unique_ptr<CellData[]> owned(records);
    Row row;
    for (int32_t i = 0; records && i < count; ++i) {
        const CellData& record = records[i];
        Value cell;
        // A record without data, or with a size of 0 or less, leaves the default value in place
        // and its type tag is dropped.
        if (record.data && record.size > 0) {
            const auto* bytes = static_cast<const uint8_t*>(record.data);
            cell.Set(std::vector<uint8_t>(bytes, bytes + record.size), record.type);
        }
        row.push_back(std::move(cell));
    }
    return row;
}

int32_t Grid::ReadRowCount()
{
    const auto getRowCount = GridEntry(&GridCallbacks::GetRowCount);
    // The host receives the address of a pointer to this integer and has to write through it; a
    // pointer put in its place would be ignored.
    const std::unique_ptr<int32_t> count(new int32_t(0));
    int32_t* target = count.get();
    if (!getRowCount || getRowCount(table_->UserData, &target) == 0)
        throw std::runtime_error("Can't get Row Count");
    return *count;
}

void Grid::Accept(INodeVisitor& visitor)
{
    visitor.VisitGrid(*this);
}

} // namespace PluginManager
