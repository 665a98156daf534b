#pragma once

#include "pluginmanager/pluginside/Node.h"
#include "pluginmanager/pluginside/Value.h"

#include <string>
#include <vector>

namespace PluginManager {

// A table of the evidence tree as the plug-in builds it: columns and rows of values held in memory and
// written to the host in one go (captions, the rows in order, then the end of the rows). Its captions,
// a row and the row count can be read back; those reads wait for the host's GUI thread, so they must not
// be made from it.
class Grid final : public INode {
public:
    struct Column {
        std::u16string caption;
        // The caption's column type; 1 is text.
        int32_t type = 0;
    };
    using Row = std::vector<Value>;

    explicit Grid(GridCallbacks* table = nullptr);
    Grid(const Grid&) = default;
    Grid& operator=(const Grid&) = default;
    ~Grid() = default;

    size_t GetRowCount() const { return rows_.size(); }
    size_t GetColumnCount() const { return columns_.size(); }
    const std::vector<Row>& GetRows() const { return rows_; }
    const std::vector<Column>& GetColumns() const { return columns_; }

    // Changing the columns resizes every row to them: added cells are empty texts, surplus ones dropped.
    void SetColumns(const std::vector<Column>& columns);
    void AddColumn(const Column& column);
    void AddColumn(const std::u16string& caption, int32_t type);
    // Grows the rows to reach the row (never shrinks them). std::out_of_range "indexCol param is greater
    // then captions count" for a column that does not exist.
    void SetCell(size_t row, size_t column, const Value& value);
    // The stored rows are resized to the columns first; the new rows are kept as given.
    void AddRow(const Row& row);
    void AddRows(const std::vector<Row>& rows);

    // Writes captions and rows; a grid without columns gets the column "There is no data to display.".
    // The end of the rows is always sent, so that the host can close its bulk write. "Can't set caption",
    // "Can't set row number <j>" (with " and then save grid <name>" when the end failed too) or "Can't save
    // grid <name>" on failure; an exception of the host passes unchanged.
    void Save();
    std::vector<Column> ReadCaptions();
    // The cells as the host stores them, each with its type tag; a cell without data is an empty text.
    Row ReadRow(int32_t index);
    // "Can't get Row Count"
    int32_t ReadRowCount();

    GridCallbacks* GetCallbacks() const;
    void Accept(INodeVisitor& visitor) override;

private:
    void NormaliseRows(size_t first = 0);
    void SendCaptions();
    // The index of the row the host refused, or -1 when all were stored.
    int32_t SendRows();
    // The grid's entry, or null when the grid has no table.
    template <typename Entry> Entry GridEntry(Entry GridCallbacks::*entry) const;

    std::vector<Row> rows_;
    std::vector<Column> columns_;
};

} // namespace PluginManager
