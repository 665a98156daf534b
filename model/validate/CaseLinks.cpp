#include "model/validate/CaseLinks.h"

#include "model/CaseCorruptedException.h"
#include "model/DatabaseModel.h"
#include "model/QueryError.h"
#include "model/Statement.h"
#include "model/tree/ItemKind.h"
#include "model/validate/CheckStatements.h"
#include "platform/tracing/Tracer.h"

#include <QSqlQuery>

namespace Model {

namespace {

    const char* const LinksContext = "Model::CaseValidatorWrapper::ValidateLinks";

    // What a rule's parameters are: the codes of a grid's item.
    enum class Takes { Nothing, GridMeaning, GridMeaningAndDataType };

    // Each statement names the first record that breaks its rule, and none in a case as the program writes it.
    struct LinkRule {
        const char* statement;
        Takes takes;
    };
    const LinkRule LinkRules[] = {
        // A cell's column belongs to the grid of the cell's row.
        { "SELECT FIRST 1 CELLS.ID FROM CELLS JOIN \"ROWS\" ON \"ROWS\".ID = CELLS.ID_ROW"
          " LEFT JOIN \"COLUMNS\" ON \"COLUMNS\".ID = CELLS.ID_COLUMN"
          " WHERE \"COLUMNS\".ID IS NULL OR \"COLUMNS\".ID_GRID <> \"ROWS\".ID_GRID",
            Takes::Nothing },
        // A column belongs to a grid.
        { "SELECT FIRST 1 \"COLUMNS\".ID FROM \"COLUMNS\" LEFT JOIN GRIDS ON GRIDS.ID = \"COLUMNS\".ID_GRID WHERE GRIDS.ID IS "
          "NULL",
            Takes::Nothing },
        // Every row holds one cell per column of its grid, so each column of a grid with rows has cells.
        { "SELECT FIRST 1 \"COLUMNS\".ID FROM \"COLUMNS\""
          " WHERE EXISTS (SELECT 1 FROM \"ROWS\" WHERE \"ROWS\".ID_GRID = \"COLUMNS\".ID_GRID)"
          " AND NOT EXISTS (SELECT 1 FROM CELLS WHERE CELLS.ID_COLUMN = \"COLUMNS\".ID)",
            Takes::Nothing },
        // A column's caption, and a property's name and value, are property cells.
        { "SELECT FIRST 1 \"COLUMNS\".ID FROM \"COLUMNS\" LEFT JOIN PROPERTY_CELLS ON PROPERTY_CELLS.ID = "
          "\"COLUMNS\".ID_PROPERTY_CELL"
          " WHERE PROPERTY_CELLS.ID IS NULL",
            Takes::Nothing },
        { "SELECT FIRST 1 PROPERTIES.ID FROM PROPERTIES"
          " LEFT JOIN PROPERTY_CELLS NAME_CELLS ON NAME_CELLS.ID = PROPERTIES.ID_CELL_NAME"
          " LEFT JOIN PROPERTY_CELLS VALUE_CELLS ON VALUE_CELLS.ID = PROPERTIES.ID_CELL_VALUE"
          " WHERE NAME_CELLS.ID IS NULL OR VALUE_CELLS.ID IS NULL",
            Takes::Nothing },
        // A grid's columns are numbered 1, 2, ... as they are added, each number once: the cells of a row come in their
        // order.
        { "SELECT FIRST 1 ID_GRID FROM \"COLUMNS\" GROUP BY ID_GRID HAVING MIN(SEQUENCE_NUMBER) <> 1"
          " OR MAX(SEQUENCE_NUMBER) <> COUNT(*) OR COUNT(DISTINCT SEQUENCE_NUMBER) <> COUNT(*)",
            Takes::Nothing },
        // A grid belongs to an item made for it: one of the grid kind, which holds no other grid.
        { "SELECT FIRST 1 GRIDS.ID FROM GRIDS LEFT JOIN KRITEMS ON KRITEMS.ID = GRIDS.ID_KRITEM"
          " WHERE KRITEMS.ID IS NULL OR KRITEMS.MEANING <> ?",
            Takes::GridMeaning },
        { "SELECT FIRST 1 MIN(GRIDS.ID) FROM GRIDS GROUP BY GRIDS.ID_KRITEM HAVING COUNT(*) > 1", Takes::Nothing },
        // A grid's rows are numbered 1, 2, ... as they are added, each number once, and only ever removed together:
        // the tables show each row at its number.
        { "SELECT FIRST 1 ID_GRID FROM \"ROWS\" GROUP BY ID_GRID HAVING MIN(SEQUENCE_NUMBER) <> 1"
          " OR MAX(SEQUENCE_NUMBER) <> COUNT(*) OR COUNT(DISTINCT SEQUENCE_NUMBER) <> COUNT(*)",
            Takes::Nothing },
        // Each row added counts once in its grid's item (ITEMS, under the global hash): an item that counts more rows
        // than its grid holds lost rows, or its grid, after they were counted. Older cases had their counts made anew
        // for the items of the grid data type only.
        { "SELECT FIRST 1 KRITEMS.ID FROM KRITEMS WHERE KRITEMS.MEANING = ? AND KRITEMS.DATATYPE = ?"
          " AND KRITEMS.ITEMS > (SELECT COUNT(*) FROM \"ROWS\" JOIN GRIDS ON GRIDS.ID = \"ROWS\".ID_GRID"
          " WHERE GRIDS.ID_KRITEM = KRITEMS.ID)",
            Takes::GridMeaningAndDataType },
    };

} // namespace

void ValidateCaseLinks(DatabaseModel& model, const std::atomic_bool& cancel)
{
    for (const LinkRule& rule : LinkRules) {
        if (cancel)
            return;
        Platform::AutoCriticalSection guard(model.GetLock());
        QSqlQuery query = model.GetQuery();
        query.setForwardOnly(true);
        Statement::Prepare(query, QString::fromLatin1(rule.statement), LinksContext);
        QVariantList values;
        if (rule.takes != Takes::Nothing)
            values.append(ItemKind::Grid.meaning);
        if (rule.takes == Takes::GridMeaningAndDataType)
            values.append(ItemKind::Grid.dataType);
        CheckStatements::Run(query, values, LinksContext);
        if (NextRecord(query, LinksContext)) {
            Tracer::PrintError(
                "%s -> record %lld breaks the case's links: %s", LinksContext, query.value(0).toLongLong(), rule.statement);
            throw Utils::CaseCorruptedException();
        }
    }
}

} // namespace Model
