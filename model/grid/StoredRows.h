#pragma once

#include "model/grid/StoredValueColumns.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Model {

class DatabaseModel;

// The stored cells of a few grid rows, read by one statement: each row's cells that hold a value, in column
// order, as the case keeps them. Values are deciphered only by whoever uses a row, so that a value that cannot
// be deciphered fails its own row alone. The engine checks each cell it finds against every row the statement
// names, so a few rows at a time cost least (measured: 8 rows took two thirds of the time of one row per
// statement, 64 rows more again).
namespace StoredRows {

    constexpr int RowsPerStatement = 8;

    struct Cell {
        int type = 0;
        int crypted = 0;
        uint32_t cellId = 0;
        // Its bytes as read: a bounded part of a long value when the statement bounds its reads.
        StoredValueColumns::Read stored;
    };

    // Cells by ROWS.ID, each row's in column order.
    using Rows = std::unordered_map<uint32_t, std::vector<Cell>>;

    // The statement's text, for a query of the caller's to prepare once and run many times: every value whole, or
    // with shownBytes the first bytes of each that ShownBounds::ReadBytes gives.
    QString SelectStatement(std::optional<int> shownBytes = std::nullopt);

    // Runs the prepared statement for rowIds[first] and the rows after it, up to RowsPerStatement of them,
    // with the case's lock held by the caller. Every row named is in the result, a row without cells empty;
    // a failed read raises as the case's other reads do (Utils::CaseCorruptedException for damage the engine
    // found, else as DatabaseModel::ReportQueryError) and leaves nothing.
    Rows Read(QSqlQuery& query, const QVector<uint32_t>& rowIds, int first, const char* context);

    // A list of rows read in order through the statement, prepared once on the query given: the row asked for
    // comes with the rows after it in the list, which the next calls take from what was read. Inside one
    // transaction (a bulk read) the case stays as it was when that began, so the rows read ahead keep their
    // values.
    class Reader {
    public:
        Reader(DatabaseModel& model, QSqlQuery query, const char* context, std::optional<int> shownBytes = std::nullopt);
        // The cells of the row rowIds[index]; failures as Read. Valid until the next call.
        const std::vector<Cell>& Row(const QVector<uint32_t>& rowIds, int index);

    private:
        DatabaseModel& model_;
        QSqlQuery query_;
        const char* context_;
        // The rows of the last statement.
        Rows readAhead_;
    };

} // namespace StoredRows

} // namespace Model
