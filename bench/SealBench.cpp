#include "bench/BenchCase.h"
#include "bench/BulkRows.h"
#include "bench/Modes.h"

#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

// Writes a grid of a big phone's size through the grid table, as a plug-in does, and seals the case as the program
// seals it after an acquisition, which hashes the records of every item, file and stored value. For comparison it
// then computes the same hash as the seal did before (each table counted first for the progress, then its records
// through the case's procedures, a record at a time), and reads the same records alone, each table's with one plain
// statement, the engine's floor. One untimed read goes first, so that no measurement pays alone for the first read
// after writing.
namespace Bench {

namespace {

    constexpr int Rows = 100000;
    constexpr int HashBufferSize = 1024;

    // A statement's rows read through; the visit sees each with the count of its columns. Throws when the statement
    // fails.
    template <typename Visit> void ReadThrough(Model::DatabaseModel& database, const QString& statement, Visit visit)
    {
        QSqlQuery query = database.GetQuery();
        query.setForwardOnly(true);
        if (!query.exec(statement))
            throw std::runtime_error("the statement failed: " + statement.toStdString());
        const int columns = query.record().count();
        while (query.next())
            visit(query, columns);
    }

    // The global hash as the seal computed it before: the tables counted, then every record through the case's
    // procedures, its text fed to the loader's signature on its own. Texts are the items' names and the files'
    // hashes; every other field is a number.
    QString HashThroughTheProcedures(Model::DatabaseModel& database)
    {
        for (const char* table : { "KRITEMS", "BINARIES", "DATAS" })
            database.GetRowsInTable(QString::fromLatin1(table), QString());
        LoaderWrapper& loader = *Loader::Instance();
        loader.ResetSignature();
        const struct {
            const char* procedure;
            int textColumn;
        } procedures[] = { { "GET_KRITEMS_DATA", 1 }, { "GET_BINARIES_DATA", 2 }, { "GET_DATAS_DATA", -1 } };
        for (const auto& procedure : procedures) {
            ReadThrough(database, QStringLiteral("SELECT * FROM ") + QString::fromLatin1(procedure.procedure),
                [&](const QSqlQuery& query, int columns) {
                    QString record;
                    for (int column = 0; column < columns; ++column)
                        record += column == procedure.textColumn ? query.value(column).toString()
                                                                 : QString::number(query.value(column).toLongLong());
                    loader.Update(record.utf16(), record.size() * 2);
                });
        }
        char hash[HashBufferSize] = {};
        loader.Finalize(nullptr, 0, hash, HashBufferSize);
        database.CloseThreadConnection();
        return QString::fromLatin1(hash);
    }

    // The records under the global hash, read alone.
    void ReadTheRecords(Model::DatabaseModel& database)
    {
        for (const char* statement :
            { "SELECT ID, NAME, MEANING, ICON, DATATYPE, ID_PARENT, PRIVATE_ITEMS, ITEMS, CHECK_STATE FROM KRITEMS ORDER BY ID",
                "SELECT ID, ID_KRITEM, \"HASH\" FROM BINARIES ORDER BY ID",
                "SELECT ID, ID_BINARY, \"TYPE\", SEQUENCE_NUMBER, CRYPTED FROM DATAS ORDER BY ID" })
            ReadThrough(database, QString::fromLatin1(statement), [](const QSqlQuery& query, int columns) {
                for (int column = 0; column < columns; ++column)
                    query.value(column);
            });
        database.CloseThreadConnection();
    }

} // namespace

int RunSeal()
{
    const RepeatedMessageCells cells;
    BenchCase benchCase;
    Model::DatabaseModel& database = benchCase.Database();
    auto root = database.CreateRootNode(QStringLiteral("Bench"));

    std::printf("seal: %d rows of %d text cells\n", Rows, Columns);
    std::fflush(stdout);
    const double written = SecondsOf([&] { WriteGridRows(root->GetCallbacks().get(), u"Messages", Rows, std::cref(cells)); });
    std::printf("written through the grid table in %.2f s\n", written);
    ReadTheRecords(database);
    QString failure;
    const double sealSeconds = SecondsOf([&] { failure = database.Seal(); });
    if (!failure.isEmpty())
        throw std::runtime_error("the seal failed: " + failure.toStdString());
    std::printf("the seal: %.2f s, %.0f rows/s\n", sealSeconds, Rows / sealSeconds);
    std::fflush(stdout);
    QString before;
    const double beforeSeconds = SecondsOf([&] { before = HashThroughTheProcedures(database); });
    if (before != database.CalculateGlobalDatabaseHash())
        throw std::runtime_error("the seal hashed the records otherwise than the case's procedures return them");
    std::printf("the same hash through the case's procedures, a record at a time: %.2f s\n", beforeSeconds);
    const double readSeconds = SecondsOf([&] { ReadTheRecords(database); });
    std::printf("the same records read alone: %.2f s\n", readSeconds);

    std::printf("RESULT seal ratio=%.3f speedup=%.2f\n", readSeconds / sealSeconds, beforeSeconds / sealSeconds);
    return 0;
}

} // namespace Bench
