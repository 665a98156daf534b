#pragma once

#include "model/DatabaseModel.h"
#include "model/grid/StoredRows.h"
#include "model/validate/RecordText.h"
#include "model/validate/ValidationProgress.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

class QSqlQuery;

namespace Model {

// The integrity of a case: one hash per binary (stored while the binary is written), one per grid over
// the deciphered bytes of its rows, and one global hash over the identifying fields of the items,
// binaries and data rows (bookmark values excepted, so bookmarks may change after sealing). Hashes come
// from the loader library's running signature and are checked with its running verification; both
// belong to the calling thread, and every computation and check here starts them from a clean state, so
// that nothing an interrupted grid, binary or check left behind can enter them.
//
// The checks take the caller's flags: they do nothing when ok is already false or cancel is set, clear
// ok on a mismatch, and stop soon after cancel is set from another thread. A value that cannot be
// deciphered throws Utils::CaseCorruptedException; a failed statement is reported as
// DatabaseModel::ReportQueryError describes.
class CaseValidatorWrapper : public QObject {
    Q_OBJECT

public:
    using GridHashList = DatabaseModel::GridHashList;

    explicit CaseValidatorWrapper(DatabaseModel* model);
    ~CaseValidatorWrapper() override;

    // The global hash text of the case as it is now; nothing is stored.
    QString CalculateGlobalDatabaseHash();
    // Computes and stores the case's one global hash, replacing any earlier one: the only way a case is sealed. The
    // engine's text when it could not be stored (logged), empty when sealed. A failed read while computing throws as
    // the other reads do. Reports its progress: 0, each percentage of the records hashed once, and 100 once sealed.
    QString Seal();
    // The stored global hash text; empty when the case was never sealed.
    QString StoredGlobalHash();
    // Reads every record of the evidence tables that no hash covers (properties, their value cells with the
    // values, columns with their captions, internal information) and deciphers the values, then checks the
    // links between grids, items, columns and cells: a record the engine cannot read, a value cell without its
    // stored value or with no bytes, a value that cannot be deciphered, or a broken link throws
    // Utils::CaseCorruptedException.
    void ValidateUnhashedRecords(std::atomic_bool* ok, std::atomic_bool* cancel);
    // A case without a stored global hash fails.
    void ValidateGlobalHash(std::atomic_bool* ok, std::atomic_bool* cancel);
    // A binary with content but no hash fails.
    void ValidateBinaries(std::atomic_bool* ok, std::atomic_bool* cancel);
    // A grid with rows but no hash fails, and so does a grid with a hash but no rows; a grid without both passes.
    void ValidateTables(std::atomic_bool* ok, std::atomic_bool* cancel);
    // Appends (hash, grid ID) for every grid that has rows.
    void CalculateHashForGrids(GridHashList* hashes);
    // Inside the calling thread's bulk write, if one runs, so that a grid's hash commits with its rows.
    void UpdateGridHashes(const GridHashList& hashes);

signals:
    void signalOnChangeValidationProgress(int progress);
    // On the sealing thread.
    void signalSealProgress(int percent);

private:
    using Fields = std::vector<RecordText::Field>;

    // The global hash over the records as they are now.
    QString HashRecords();
    // About how many records the global hash covers, for its progress; at least 1.
    int RecordsUnderTheGlobalHash();
    // Feed the record texts into the running signature, or with an expected text into the running
    // verification: each table's records in the order of their IDs, as the case's procedures GET_KRITEMS_DATA,
    // GET_BINARIES_DATA and GET_DATAS_DATA return them, read from the tables themselves.
    void CalculateRSA_ForKRItems(const QByteArray* expected, const std::atomic_bool& cancel);
    void CalculateRSA_ForBinaries(const QByteArray* expected, const std::atomic_bool& cancel);
    void CalculateRSA_ForDatas(const QByteArray* expected, const std::atomic_bool& cancel);
    // Prepares and runs the statement that stores the global hash; false with the query's error.
    bool StoreGlobalHash(const QString& hash, QSqlQuery& query);
    void FeedRecords(QSqlQuery& query, const char* statement, const Fields& fields, const QSet<int>& skipped,
        const QByteArray* expected, const std::atomic_bool& cancel, const char* context);
    // Runs the statement and reads every row through; with a value column, deciphers that column under the
    // method in the column after it, and a row whose value is null or has no bytes is corrupted.
    void ReadThrough(const char* statement, int valueColumn, const std::atomic_bool& cancel);
    // Computes (with a list) or verifies every grid; false when a grid fails.
    bool ProcessGrids(GridHashList* hashes, const std::atomic_bool& cancel);
    void GenerateHash(StoredRows::Reader& rowReader, const QVector<uint32_t>& rows, GridHashList& hashes, int gridId,
        const std::atomic_bool& cancel);
    void VerifyData(StoredRows::Reader& rowReader, const QVector<uint32_t>& rows, const QByteArray& hash, bool& result,
        const std::atomic_bool& cancel);
    // The deciphered values of the cells of the row rows[index] in column order, read with the rows after it.
    QByteArray RowBytes(StoredRows::Reader& rowReader, const QVector<uint32_t>& rows, int index);
    void EmitProgress();
    void ReportSealProgress(int percent);

    DatabaseModel* model_;
    ValidationProgress progress_;
    int sealReported_ = -1;
};

} // namespace Model
