// The sweep over a sealed case that a stand-in plug-in wrote: each kind of change to each table that validation covers,
// made through SQL on a fresh copy, and a seeded campaign of single flipped bits inside the records of every table. For
// every change the verdict is not good unless docs/case-files.md names the change as not covered; the program's case
// model opens the copy, fills every category's tables, reads them whole and exports the case, without a crash or a
// hang; and an open that the program refuses leaves the file as it was, byte for byte and in its permissions.

#include "model/DatabaseModel.h"
#include "model/FireBirdDatabase.h"
#include "model/bookmark/StoredBookmark.h"
#include "model/loaders/PixmapLoadThread.h"
#include "model/records/AcquisitionResult.h"
#include "model/records/CaseInfo.h"
#include "mvc/MVC_Model.h"
#include "pluginmanager/DocumentOpener.h"
#include "pluginmanager/ExportManager.h"
#include "tests/acquisition/support/CaseValidation.h"
#include "tests/model/CaseFixture.h"
#include "tests/mvc/support/CaseModelFixture.h"
#include "tests/mvc/support/CaseModelProbe.h"
#include "tests/mvc/support/CoordinatedChanges.h"
#include "tests/mvc/support/SealedCaseEdits.h"
#include "tests/support/RecordDamage.h"
#include "widgets/CustomTableWidget.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <string>

namespace {

using ModelViewController::MVC_Model;
using SealedCaseEdits::Change;
using SealedCaseEdits::Column;
using SealedCaseEdits::Subject;
using SealedCaseEdits::Table;

constexpr int32_t SimCardReaderId = 3;
// The suite's changes, or with VKR_SWEEP_CAMPAIGN the longer campaign's: every kind of change in every column from every
// subject, and more flipped bits per table, each change a fresh copy, validated, opened, read and exported.
#ifdef VKR_SWEEP_CAMPAIGN
constexpr SealedCaseEdits::Width SweepWidth = SealedCaseEdits::Width::Campaign;
constexpr unsigned FlipsPerTable = 40;
#else
constexpr SealedCaseEdits::Width SweepWidth = SealedCaseEdits::Width::Suite;
constexpr unsigned FlipsPerTable = 1;
#endif
constexpr int ExportWaitMs = 120000;
// Longer than this on one change is a hang.
constexpr int HangMs = 10000;
// Tables up to this many rows are read whole; larger ones (a number read from a changed case) at their ends only.
constexpr int WholeTableRows = 500;
// What the program may hold beyond what it held before a change: this many bytes for each byte of the case file,
// and a spare for the engine's cache, the views and the export.
constexpr qint64 MemoryPerFileByte = 16;
constexpr qint64 SpareMemoryBytes = qint64(256) * 1024 * 1024;
// The changes of several related places at once: as many in the suite, more in the campaign.
#ifdef VKR_SWEEP_CAMPAIGN
constexpr int CoordinatedChangesCount = 2000;
#else
constexpr int CoordinatedChangesCount = 210;
#endif
// As many shards as the suite instantiates below.
constexpr size_t CoordinatedShards = 3;

// A SIM card with two properties, a grid of three rows and one without rows, a grid of two rows and a recovered file of
// two chunks.
const char* const SweepSimCard = R"({ "pluginId": 3, "deviceName": "Sweep SIM",
  "properties": [ { "name": "ICCID", "value": "8949000000000000077" }, { "name": "IMSI", "value": "262011234567890" } ],
  "features": [
    { "name": "Phonebook", "contentType": 1, "steps": [ { "step": "folder", "name": "Phonebook", "steps": [
      { "step": "grid", "name": "ADN", "columns": [ { "name": "Name", "type": "text" }, { "name": "Number", "type": "text" } ],
        "rows": [ [ "Anna Berg", "+4917012345601" ], [ "Bruno Carl", "+4917012345602" ], [ "Carla Dorn", "+4917012345603" ] ] },
      { "step": "grid", "name": "FDN", "columns": [ { "name": "Name", "type": "text" } ], "rows": [] } ] } ] },
    { "name": "SMS", "contentType": 2, "steps": [ { "step": "folder", "name": "SMS", "steps": [
      { "step": "grid", "name": "Inbox",
        "columns": [ { "name": "Number", "type": "text" }, { "name": "Text", "type": "text" }, { "name": "Received", "type": "dateTime" } ],
        "rows": [ [ "+4917012345601", "See you at nine.", "2024-01-31 12:34:56" ],
          [ "+4917012345602", "Running late", "2024-02-01 08:00:00" ] ] } ] } ] },
    { "name": "Deleted SMS", "contentType": 128, "steps": [ { "step": "binary", "name": "fragment.bin", "size": 1048876, "seed": 5 } ] }
  ] })";

#define GRID_OF(item) "(SELECT G.ID FROM GRIDS G JOIN KRITEMS K ON K.ID = G.ID_KRITEM WHERE K.NAME = '" item "')"
#define ADN_SECOND_ROW "(SELECT ID FROM \"ROWS\" WHERE ID_GRID = " GRID_OF("ADN") " AND SEQUENCE_NUMBER = 2)"
#define ADN_SECOND_CELL                                                                                                          \
    "(SELECT C.ID FROM CELLS C JOIN \"COLUMNS\" L ON L.ID = C.ID_COLUMN WHERE C.ID_ROW = " ADN_SECOND_ROW                        \
    " AND L.SEQUENCE_NUMBER = 2)"
#define DEVICE "(SELECT ID FROM KRITEMS WHERE ID_PARENT IS NULL)"
#define FIRST_PROPERTY "(SELECT ID FROM PROPERTIES WHERE ID_KRITEM = " DEVICE " AND SEQUENCE_NUMBER = 1)"
#define ADN_CAPTION "(SELECT ID_PROPERTY_CELL FROM \"COLUMNS\" WHERE ID_GRID = " GRID_OF("ADN") " AND SEQUENCE_NUMBER = 1)"

// The tables that validation covers, each with the rows its changes start from.
const Table CoveredTables[] = {
    { "KRITEMS", "ID", "ID_PARENT", nullptr,
        { { "the grid item ADN", "SELECT ID FROM KRITEMS WHERE NAME = 'ADN'" },
            { "the file's item", "SELECT ID FROM KRITEMS WHERE NAME = 'fragment.bin' AND MEANING = 4" } },
        { "ITEMS", "CHECK_STATE" } },
    { "GRIDS", "ID", "ID_KRITEM", nullptr,
        { { "ADN", "SELECT " GRID_OF("ADN") " FROM RDB$DATABASE" },
            { "FDN, without rows", "SELECT " GRID_OF("FDN") " FROM RDB$DATABASE" } },
        { "HASH" } },
    { "COLUMNS", "ID", "ID_GRID", "SEQUENCE_NUMBER",
        { { "ADN's first", "SELECT ID FROM \"COLUMNS\" WHERE ID_GRID = " GRID_OF("ADN") " AND SEQUENCE_NUMBER = 1" },
            { "FDN's", "SELECT ID FROM \"COLUMNS\" WHERE ID_GRID = " GRID_OF("FDN") } },
        { "SEQUENCE_NUMBER" } },
    { "ROWS", "ID", "ID_GRID", "SEQUENCE_NUMBER", { { "ADN's second", "SELECT " ADN_SECOND_ROW " FROM RDB$DATABASE" } },
        { "SEQUENCE_NUMBER" } },
    { "CELLS", "ID", "ID_ROW", nullptr, { { "ADN's second row's second", "SELECT " ADN_SECOND_CELL " FROM RDB$DATABASE" } },
        { "ID_DATA" } },
    { "DATAS", "ID", "ID_BINARY", "SEQUENCE_NUMBER",
        { { "a cell's value", "SELECT ID_DATA FROM CELLS WHERE ID = " ADN_SECOND_CELL },
            { "the file's second chunk",
                "SELECT ID FROM DATAS WHERE ID_BINARY = (SELECT MIN(ID) FROM BINARIES) AND SEQUENCE_NUMBER = 1" },
            { "a property's value",
                "SELECT C.ID_DATA FROM PROPERTY_CELLS C JOIN PROPERTIES P ON P.ID_CELL_VALUE = C.ID WHERE P.ID "
                "= " FIRST_PROPERTY },
            { "a caption", "SELECT ID_DATA FROM PROPERTY_CELLS WHERE ID = " ADN_CAPTION } },
        { "DATA", "SEQUENCE_NUMBER" } },
    { "PROPERTY_CELLS", "ID", nullptr, nullptr,
        { { "a property's value", "SELECT ID_CELL_VALUE FROM PROPERTIES WHERE ID = " FIRST_PROPERTY },
            { "a caption", "SELECT " ADN_CAPTION " FROM RDB$DATABASE" } },
        { "ID_DATA" } },
    { "PROPERTIES", "ID", "ID_KRITEM", "SEQUENCE_NUMBER",
        { { "the device's first", "SELECT " FIRST_PROPERTY " FROM RDB$DATABASE" } }, { "ID_CELL_VALUE" } },
    { "BINARIES", "ID", "ID_KRITEM", nullptr, { { "the file", "SELECT MIN(ID) FROM BINARIES" } }, { "HASH" } },
    { "INTERNALINFO", "ID", "ID_KRITEM", nullptr, { { "the device's", "SELECT MIN(ID) FROM INTERNALINFO" } }, { "PLUGIN_ID" } },
    { "HASH", "VALUE", nullptr, nullptr, { { "the seal", "SELECT FIRST 1 \"VALUE\" FROM \"HASH\"" } }, { "VALUE" } },
};

// A figure of this process's memory in KiB as /proc shows it ("VmRSS", what it holds now; "VmHWM", the most it held
// since the mark was last reset), or -1.
long MemoryStatusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts the high-water mark of the process's memory afresh from what it holds now, so that what one change
// allocates is seen even below an earlier change's peak; that memory, or -1 when the mark cannot be reset.
long ResetPeakMemoryKiB()
{
    QFile marks(QStringLiteral("/proc/self/clear_refs"));
    if (!marks.open(QIODevice::WriteOnly) || marks.write("5") != 1)
        return -1;
    marks.close();
    return MemoryStatusKiB("VmRSS");
}

// Each table's own seed, the same in every run, so that the tables' flips differ from each other (FNV-1a of the name).
unsigned SeedOf(const char* table)
{
    uint32_t hash = 2166136261u;
    for (const char* at = table; *at != '\0'; ++at)
        hash = (hash ^ static_cast<unsigned char>(*at)) * 16777619u;
    return hash;
}

// Every user table of a case, for the flipped bits.
const char* const UserTables[]
    = { "KRITEMS", "GRIDS", "COLUMNS", "ROWS", "CELLS", "DATAS", "PROPERTY_CELLS", "PROPERTIES", "BINARIES", "INTERNALINFO",
          "ACQUISITION_RESULTS", "ACQUIRED_FEATURES", "BOOKMARKS", "BOOKMARK_PROPERTIES", "CASEINFO", "HASH", "VERSION" };

// What docs/case-files.md names as not covered: a change of these may leave a sealed case validating good. Each entry
// names what may differ ("TABLE.*" anything of a table, "TABLE" a row gone or added, "TABLE.COLUMN" a value) and, where
// it holds for some rows only, the statement that lists their identities in the unchanged case; its text stands in the
// documentation.
struct NotCovered {
    const char* what;
    const char* rows;
    const char* documented;
};
#define GRID_WITHOUT_ROWS(grid) "NOT EXISTS (SELECT 1 FROM \"ROWS\" R WHERE R.ID_GRID = " grid ")"
const NotCovered NotCoveredChanges[] = {
    { "INTERNALINFO.*", "", "`INTERNALINFO`" },
    { "PROPERTIES.*", "", "`PROPERTIES`" },
    { "ACQUISITION_RESULTS.*", "", "`ACQUISITION_RESULTS`" },
    { "ACQUIRED_FEATURES.*", "", "`ACQUIRED_FEATURES`" },
    { "BOOKMARKS.*", "", "`BOOKMARKS`" },
    { "BOOKMARK_PROPERTIES.*", "", "`BOOKMARK_PROPERTIES`" },
    { "CASEINFO.*", "", "`CASEINFO`" },
    { "VERSION.*", "", "`VERSION`" },
    { "ROWS.CHECK_STATE", "", "`ROWS.CHECK_STATE`" },
    { "ROWS.HASH", "", "`ROWS.HASH`" },
    { "COLUMNS.COLUMN_TYPE", "", "`COLUMNS.COLUMN_TYPE`" },
    { "COLUMNS.ID_PROPERTY_CELL", "", "`COLUMNS.ID_PROPERTY_CELL`" },
    { "CELLS.ID", "", "`CELLS.ID`" },
    { "PROPERTY_CELLS.ID_DATA", "", "`PROPERTY_CELLS.ID_DATA`" },
    { "DATAS.DATA", "SELECT ID_DATA FROM PROPERTY_CELLS", "`DATAS.DATA` of a property cell's value" },
    { "PROPERTY_CELLS", "SELECT ID_CELL_NAME FROM PROPERTIES UNION SELECT ID_CELL_VALUE FROM PROPERTIES",
        "a property's cells deleted with it" },
    { "GRIDS", "SELECT G.ID FROM GRIDS G WHERE " GRID_WITHOUT_ROWS("G.ID"), "a grid without rows deleted whole" },
    { "COLUMNS", "SELECT C.ID FROM \"COLUMNS\" C WHERE " GRID_WITHOUT_ROWS("C.ID_GRID"),
        "the columns of a grid without rows deleted or given other identifiers (`COLUMNS.ID`)" },
    { "COLUMNS.ID", "SELECT C.ID FROM \"COLUMNS\" C WHERE " GRID_WITHOUT_ROWS("C.ID_GRID"),
        "the columns of a grid without rows deleted or given other identifiers (`COLUMNS.ID`)" },
};

// For each entry that holds for some rows of the table, the identities of those rows in the unchanged case.
using RowsNotCovered = std::map<const NotCovered*, QSet<QString>>;

RowsNotCovered ReadRowsNotCovered(const SealedCaseEdits::Queries& queries, const char* table)
{
    RowsNotCovered held;
    for (const NotCovered& entry : NotCoveredChanges) {
        if (*entry.rows == '\0' || QString::fromLatin1(entry.what).section(QLatin1Char('.'), 0, 0) != QLatin1String(table))
            continue;
        QSqlQuery query = queries();
        EXPECT_TRUE(query.exec(QString::fromLatin1(entry.rows))) << entry.rows;
        QSet<QString>& rows = held[&entry];
        while (query.next())
            rows.insert(query.value(0).toString());
    }
    return held;
}

// Whether the documentation names each difference as not covered, for every row that differs.
bool NamedNotCovered(const QStringList& differences, const QSet<QString>& rows, const RowsNotCovered& held)
{
    for (const QString& difference : differences) {
        const QString table = difference.section(QLatin1Char('.'), 0, 0);
        const bool named = std::any_of(std::begin(NotCoveredChanges), std::end(NotCoveredChanges), [&](const NotCovered& entry) {
            const QString what = QString::fromLatin1(entry.what);
            if (what != table + QStringLiteral(".*") && what != difference)
                return false;
            const auto found = held.find(&entry);
            return *entry.rows == '\0'
                || (found != held.end() && !rows.isEmpty()
                    && std::all_of(rows.begin(), rows.end(), [&](const QString& row) { return found->second.contains(row); }));
        });
        if (!named)
            return false;
    }
    return true;
}

// Either reading of the differences named as not covered.
bool NamedNotCovered(const SealedCaseEdits::Differences& differences, const RowsNotCovered& held)
{
    return NamedNotCovered(differences.values, differences.rows, held)
        || (!differences.identities.isEmpty() && NamedNotCovered(differences.identities, differences.rows, held));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Documentation()
{
    QFile file(QStringLiteral(VKR_CASE_FILES_DOCUMENT));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs gfix over a case file that nothing holds open.
void RunGfix(const QString& path, const QStringList& arguments)
{
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStandardPaths::findExecutable(QStringLiteral("gfix")),
        arguments + QStringList { QStringLiteral("-user"), QStringLiteral("SYSDBA"), path });
    ASSERT_TRUE(gfix.waitForFinished(60000));
    ASSERT_EQ(gfix.exitCode(), 0) << gfix.readAll().toStdString();
}

// A connection of the test's own to a case file, outside the program.
class Connection {
public:
    explicit Connection(const QString& path) { opened_ = database_.Open(path, QStringLiteral("SYSDBA"), QString()); }
    ~Connection() { database_.Close(); }
    bool IsOpen() const { return opened_; }
    SealedCaseEdits::Queries Queries()
    {
        return [this] { return database_.GetQuery(); };
    }

private:
    Model::FireBirdDatabase database_;
    bool opened_ = false;
};

// Opens nothing: the export's document stays where it is written.
class NoOpener : public IDocumentOpener {
public:
    bool Open(const QString&) override { return true; }
};

class CaseSweepTest : public CaseModelFixture {
protected:
    void TearDown() override
    {
        ExportManager::DeleteInstance();
        CaseModelFixture::TearDown();
    }

    // The sealed case in three copies, made once per process: with its constraints and without them, both left
    // read-write for the changes to be made on, and with its constraints, read-only as the program leaves a case, for the
    // flipped bits. Each is written without waiting for the disk (the engine's forced writes off) and with a small page
    // cache: every change opens a fresh copy several times, and would spend its time in the disk's syncs and in the
    // cache's allocation.
    struct SealedCases {
        QString constrained;
        QString unconstrained;
        QString atRest;
    };
    const SealedCases& Sealed()
    {
        static QTemporaryDir store;
        static SealedCases cases;
        if (!cases.constrained.isEmpty())
            return cases;
        const QString scenario = CasePath(QStringLiteral("sweep-sim.json"));
        QFile file(scenario);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SweepSimCard);
        file.close();
        EXPECT_EQ(Acquire(SimulatedDevice(SimCardReaderId, scenario)).code, PluginManager::StatusCode::Successful);
        AddRecordsBesideTheAcquisition();
        EXPECT_EQ(SealAndValidate(), QStringList { QStringLiteral("good") });
        database_->Close();
        const SealedCases made { store.filePath(QStringLiteral("constrained.kr")),
            store.filePath(QStringLiteral("unconstrained.kr")), store.filePath(QStringLiteral("at-rest.kr")) };
        // The engine's tool takes one of these settings a run, and each run starts an engine of its own: the case is
        // set up once and copied.
        database_->LifeCycle().SetReadOnlyMode(CasePath(), false);
        RunGfix(CasePath(), { QStringLiteral("-write"), QStringLiteral("async") });
        RunGfix(CasePath(), { QStringLiteral("-buffers"), QStringLiteral("64") });
        for (const QString& path : { made.constrained, made.unconstrained, made.atRest }) {
            QFile::remove(path);
            EXPECT_TRUE(QFile::copy(CasePath(), path));
        }
        {
            Connection dropping(made.unconstrained);
            EXPECT_TRUE(dropping.IsOpen());
            SealedCaseEdits::DropConstraints(dropping.Queries());
        }
        database_->LifeCycle().SetReadOnlyMode(made.atRest, true);
        if (!HasFailure())
            cases = made;
        return cases;
    }

    // What an examiner's work adds to an acquired case, so that every table holds a record to change: the acquisition's
    // summary with a feature, the case information and a bookmark on a row with its properties.
    void AddRecordsBesideTheAcquisition()
    {
        QSqlQuery device = Execute(*database_, QStringLiteral("SELECT " DEVICE " FROM RDB$DATABASE"));
        EXPECT_TRUE(device.next());
        Model::AcquisitionResult summary;
        summary.rootItemId = device.value(0).toInt();
        summary.duration = QStringLiteral("00:00:07");
        summary.action = QStringLiteral("Acquisition");
        summary.result = QStringLiteral("Completed");
        summary.advice = QStringLiteral("None");
        const int summaryId = database_->AddAcquisitionResult(summary);
        EXPECT_GT(database_->AddAcquiredFeature({ QStringLiteral("Phonebook"), 1, QStringLiteral("Acquired"), summaryId }), 0);
        Model::CaseInfo info;
        info.caseNumber = QStringLiteral("2024-017");
        info.examiner = QStringLiteral("Ines Vogt");
        database_->SetCaseInfo(info);
        Model::StoredBookmark bookmark;
        QSqlQuery row = Execute(*database_,
            QStringLiteral("SELECT " ADN_SECOND_ROW ", " ADN_SECOND_CELL ", ID_KRITEM FROM GRIDS"
                           " WHERE ID = " GRID_OF("ADN")));
        EXPECT_TRUE(row.next());
        bookmark.rowId = row.value(0).toInt();
        bookmark.cellId = row.value(1).toInt();
        bookmark.itemId = row.value(2).toInt();
        bookmark.name = QStringLiteral("Second contact");
        bookmark.description = QStringLiteral("Called twice");
        bookmark.bookmarkId = database_->AddBookmarkItem(bookmark);
        EXPECT_GT(database_->AddBookmarksProperties(bookmark, QStringLiteral("Bruno Carl")), 0);
    }

    QString FreshCopy(const QString& sealed)
    {
        const QString path = CasePath(QStringLiteral("copy-%1.kr").arg(++copies_));
        EXPECT_TRUE(QFile::copy(sealed, path));
        return path;
    }

    // The verdict is good only where the change is named as not covered.
    void ExpectSeenOrNamed(const QStringList& outcomes, bool named, const QString& what)
    {
        ASSERT_FALSE(outcomes.isEmpty()) << "no verdict";
        const bool good = outcomes == QStringList { QStringLiteral("good") };
        verdicts_[outcomes.join(QLatin1Char(' ')).toStdString()]++;
        if (good && named)
            namedGood_.append(what);
        EXPECT_TRUE(!good || named) << "a sealed case changed so validates good: " << what.toStdString();
    }

    // Opens the copy as the program does and validates it; then fills every category, reads every table whole and
    // exports the case. The verdict: the validator's outcomes, "refused" for an open that the program refused (which
    // leaves the file as it was), "corrupted" for one that found the case corrupted while it read it.
    QStringList OpenInProgram(const QString& path)
    {
        const QByteArray before = ReadAll(path);
        const QFile::Permissions permissions = QFile::permissions(path);
        BoxAnswers boxes;
        auto model = std::make_unique<MVC_Model>(window_.get());
        model->OpenCase(path);
        Model::DatabaseModel* database = model->GetDatabaseModel();
        QStringList outcomes;
        if (!database || !database->IsOpen()) {
            const bool refused = database && database->LifeCycle().GetOpenRefusal() != Model::CaseLifeCycle::OpenRefusal::None;
            model.reset();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (refused) {
                ++refused_;
                EXPECT_TRUE(ReadAll(path) == before) << "a refused case was written to";
                EXPECT_EQ(QFile::permissions(path), permissions);
                return { QStringLiteral("refused") };
            }
            return { QStringLiteral("corrupted") };
        }
        outcomes = ValidateCase(*database);
        for (int index = 0; index < model->GetContentFeatures().size(); ++index) {
            model->slotSetSelected(index);
            for (const ModelViewController::GridModel& grid : model->GetGridGroups().value(index)) {
                if (grid.table)
                    ShowAndRead(*grid.table);
            }
            TurnGalleryPages(*model, model->GetContentFeatures().at(index));
        }
        for (int bookmark = 0; bookmark < model->GetBookmarks().size(); ++bookmark)
            model->slotBookmarkCurrentIndexChanged(bookmark);
        ExportManager& exporter = *ExportManager::Instance();
        exporter.SetOpener(std::make_shared<NoOpener>());
        exporter.SetModel(model.get());
        exporter.SetExportPath(path + QStringLiteral(".xlsx"), false);
        exporter.start();
        EXPECT_TRUE(QTest::qWaitFor([&exporter] { return exporter.isFinished(); }, ExportWaitMs)) << "the export hangs";
        exporter.wait();
        exporter.SetModel(nullptr);
        model.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return outcomes;
    }

    // A table as the view shows it: its header sized, its first and its last row painted, and every cell read where the
    // table is small enough to read whole.
    static void ShowAndRead(CustomTableWidget& view)
    {
        view.resize(800, 400);
        const QAbstractItemModel& table = *view.model();
        const int rows = table.rowCount();
        for (const int row : { 0, rows - 1 }) {
            if (row < 0)
                continue;
            view.scrollTo(table.index(row, 0));
            view.grab();
        }
        if (rows > WholeTableRows)
            return;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < table.columnCount(); ++column)
                table.data(table.index(row, column));
        }
    }

    // The pages of a stored-file category's gallery, turned until its loader ends.
    static void TurnGalleryPages(MVC_Model& model, int feature)
    {
        // Only the pictures, the multimedia and the recovered data have a gallery.
        if (feature != 16 && feature != 32 && feature != 128)
            return;
        const Model::PixmapLoadThread* loader = model.GetLoaderThread(feature);
        while (loader) {
            ASSERT_TRUE(QTest::qWaitFor([loader] { return loader->isFinished() || loader->IsWaiting(); }, HangMs))
                << "the gallery hangs";
            if (loader->isFinished())
                return;
            emit model.signalLoadNextPage();
            ASSERT_TRUE(QTest::qWaitFor([loader] { return loader->isFinished() || !loader->IsWaiting(); }, HangMs))
                << "the gallery hangs";
        }
    }

    void Report(const std::string& table)
    {
        std::string summary;
        for (const auto& verdict : verdicts_)
            summary += " " + verdict.first + ": " + std::to_string(verdict.second) + ";";
        std::cout << "[ sweep    ] " << table << ":" << summary << " refused opens: " << refused_ << "\n";
        for (const QString& named : namedGood_)
            std::cout << "[ sweep    ]   good, named not covered: " << named.toStdString() << "\n";
    }

    int copies_ = 0;
    int refused_ = 0;
    std::map<std::string, int> verdicts_;
    QStringList namedGood_;
};

// The documentation names each change that the sweep lets pass as good.
// The sweep's memory bound sees what one change allocates even when an earlier change raised the process's peak
// higher: pages touched and given back, then fewer touched again.
TEST(CaseSweepMemoryTest, AnAllocationBelowAnEarlierPeakIsSeen)
{
    const size_t earlier = size_t(192) << 20;
    const size_t later = size_t(64) << 20;
    const auto touch = [](size_t bytes) {
        void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(pages, MAP_FAILED);
        if (pages != MAP_FAILED)
            std::memset(pages, 1, bytes);
        return pages;
    };
    void* first = touch(earlier);
    ::munmap(first, earlier);
    const long heldBefore = ResetPeakMemoryKiB();
    ASSERT_GT(heldBefore, 0);
    void* second = touch(later);
    const long seen = MemoryStatusKiB("VmHWM") - heldBefore;
    ::munmap(second, later);
    EXPECT_GE(seen * 1024, static_cast<long>(later) * 9 / 10) << "the allocation went unseen";
    EXPECT_LT(seen * 1024, static_cast<long>(later + earlier / 2)) << "the earlier peak was counted";
}

TEST(CaseSweepDocumentationTest, NamesEveryChangeNotCovered)
{
    const QString documentation = Documentation();
    ASSERT_FALSE(documentation.isEmpty());
    for (const NotCovered& entry : NotCoveredChanges)
        EXPECT_TRUE(documentation.contains(QString::fromUtf8(entry.documented))) << entry.documented;
}

class CaseChangeSweepTest : public CaseSweepTest, public ::testing::WithParamInterface<const Table*> { };

TEST_P(CaseChangeSweepTest, EveryChangeIsSeenOrNamedAndTheProgramStandsIt)
{
    const Table& table = *GetParam();
    const SealedCases& sealed = Sealed();
    ASSERT_FALSE(sealed.constrained.isEmpty());
    std::vector<Column> columns;
    {
        Connection reading(sealed.constrained);
        ASSERT_TRUE(reading.IsOpen());
        columns = SealedCaseEdits::ColumnsOf(reading.Queries(), table.name);
    }
    ASSERT_FALSE(columns.empty());
    for (const Change& change : SealedCaseEdits::ChangesOf(table, columns, SweepWidth)) {
        SCOPED_TRACE(change.Name().toStdString());
        const QString path = FreshCopy(change.WithConstraints() ? sealed.constrained : sealed.unconstrained);
        bool named = false;
        {
            Connection changing(path);
            ASSERT_TRUE(changing.IsOpen());
            const SealedCaseEdits::Queries queries = changing.Queries();
            const SealedCaseEdits::Rows before = SealedCaseEdits::ReadRows(queries, table.name, QLatin1String(table.identity));
            const RowsNotCovered held = ReadRowsNotCovered(queries, table.name);
            QString reason;
            if (!SealedCaseEdits::Apply(queries, change, &reason)) {
                std::cout << "[ sweep    ]   not made: " << change.Name().toStdString() << " (" << reason.toStdString() << ")\n";
                continue;
            }
            // What the change altered in its table, whatever its kind meant to alter.
            named = NamedNotCovered(SealedCaseEdits::Compare(table.name, columns, before,
                                        SealedCaseEdits::ReadRows(queries, table.name, QLatin1String(table.identity))),
                held);
        }
        // At rest, as the program leaves a case.
        database_->LifeCycle().SetReadOnlyMode(path, true);
        ExpectSeenOrNamed(OpenInProgram(path), named, change.Name());
    }
    Report(table.name);
}

INSTANTIATE_TEST_SUITE_P(KRITEMS, CaseChangeSweepTest, ::testing::Values(&CoveredTables[0]));
INSTANTIATE_TEST_SUITE_P(GRIDS, CaseChangeSweepTest, ::testing::Values(&CoveredTables[1]));
INSTANTIATE_TEST_SUITE_P(COLUMNS, CaseChangeSweepTest, ::testing::Values(&CoveredTables[2]));
INSTANTIATE_TEST_SUITE_P(ROWS, CaseChangeSweepTest, ::testing::Values(&CoveredTables[3]));
INSTANTIATE_TEST_SUITE_P(CELLS, CaseChangeSweepTest, ::testing::Values(&CoveredTables[4]));
INSTANTIATE_TEST_SUITE_P(DATAS, CaseChangeSweepTest, ::testing::Values(&CoveredTables[5]));
INSTANTIATE_TEST_SUITE_P(PROPERTY_CELLS, CaseChangeSweepTest, ::testing::Values(&CoveredTables[6]));
INSTANTIATE_TEST_SUITE_P(PROPERTIES, CaseChangeSweepTest, ::testing::Values(&CoveredTables[7]));
INSTANTIATE_TEST_SUITE_P(BINARIES, CaseChangeSweepTest, ::testing::Values(&CoveredTables[8]));
INSTANTIATE_TEST_SUITE_P(INTERNALINFO, CaseChangeSweepTest, ::testing::Values(&CoveredTables[9]));
INSTANTIATE_TEST_SUITE_P(HASH, CaseChangeSweepTest, ::testing::Values(&CoveredTables[10]));

class CaseBitFlipSweepTest : public CaseSweepTest, public ::testing::WithParamInterface<const char*> { };

// Single flipped bits inside the records of a table, seeded so that every run flips the same bits: a flip whose effect
// the engine reads back is judged by what it changed, one the engine cannot read must not validate good.
TEST_P(CaseBitFlipSweepTest, EveryFlippedBitIsSeenOrNamedAndTheProgramStandsIt)
{
    const char* table = GetParam();
    const SealedCases& sealed = Sealed();
    ASSERT_FALSE(sealed.constrained.isEmpty());
    std::vector<Column> columns;
    SealedCaseEdits::Rows original;
    RowsNotCovered held;
    QString identity;
    int relation = 0;
    {
        Connection reading(sealed.atRest);
        ASSERT_TRUE(reading.IsOpen());
        const SealedCaseEdits::Queries queries = reading.Queries();
        columns = SealedCaseEdits::ColumnsOf(queries, table);
        ASSERT_FALSE(columns.empty());
        const bool identified = std::any_of(
            columns.begin(), columns.end(), [](const Column& column) { return column.name == QLatin1String("ID"); });
        identity = identified ? QStringLiteral("ID") : columns.front().name;
        original = SealedCaseEdits::ReadRows(queries, table, identity);
        held = ReadRowsNotCovered(queries, table);
        QSqlQuery query = queries();
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1'")
                                   .arg(QLatin1String(table))));
        ASSERT_TRUE(query.next());
        relation = query.value(0).toInt();
    }
    for (unsigned flip = 0; flip < FlipsPerTable; ++flip) {
        const unsigned seed = SeedOf(table) + flip;
        const QString path = FreshCopy(sealed.atRest);
        FlippedBit flipped;
        // The fixture fills every table: one without a record would pass with nothing flipped.
        ASSERT_TRUE(FlipRecordBit(path, relation, seed, &flipped)) << table << " holds no record to flip";
        const std::string name = std::string(table) + " bit " + std::to_string(flipped.bit) + " of byte "
            + std::to_string(flipped.byte) + " of record " + std::to_string(flipped.line) + " on page "
            + std::to_string(flipped.page);
        SCOPED_TRACE(name);
        bool named = false;
        {
            // Read-only at rest, the copy is attached without a write.
            Connection reading(path);
            if (reading.IsOpen()) {
                try {
                    named = NamedNotCovered(SealedCaseEdits::Compare(table, columns, original,
                                                SealedCaseEdits::ReadRows(reading.Queries(), table, identity)),
                        held);
                } catch (const std::exception&) {
                    // The engine cannot read the table back: nothing is named for what it cannot show.
                    named = false;
                }
            }
        }
        ExpectSeenOrNamed(OpenInProgram(path), named, QString::fromStdString(name));
    }
    Report(table);
}

INSTANTIATE_TEST_SUITE_P(Tables, CaseBitFlipSweepTest, ::testing::ValuesIn(UserTables),
    [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

class CaseCoordinatedSweepTest : public CaseSweepTest, public ::testing::WithParamInterface<int> { };

// Changes in two or three related places at once that agree with each other, from a seeded generator: each must make
// the case validate bad or corrupted (all of them alter data that validation covers), and the program must open,
// show, read and export it within the time a hang would exceed, its memory bounded by what the file holds. The
// changes are dealt to a few shards so that each stays well inside a test's time on a slow machine.
TEST_P(CaseCoordinatedSweepTest, EveryCoordinatedChangeIsSeenAndTheProgramStandsIt)
{
    const SealedCases& sealed = Sealed();
    ASSERT_FALSE(sealed.unconstrained.isEmpty());
    const std::vector<CoordinatedChanges::Change> changes
        = CoordinatedChanges::Generate(SeedOf("coordinated"), CoordinatedChangesCount);
    for (size_t index = static_cast<size_t>(GetParam()); index < changes.size(); index += CoordinatedShards) {
        const CoordinatedChanges::Change& change = changes[index];
        SCOPED_TRACE(change.name.toStdString());
        const QString path = FreshCopy(sealed.unconstrained);
        {
            Connection changing(path);
            ASSERT_TRUE(changing.IsOpen());
            QString reason;
            EXPECT_TRUE(CoordinatedChanges::Apply(changing.Queries(), change, &reason)) << reason.toStdString();
        }
        database_->LifeCycle().SetReadOnlyMode(path, true);
        const qint64 fileBytes = QFileInfo(path).size();
        const long heldBefore = ResetPeakMemoryKiB();
        ASSERT_GT(heldBefore, 0) << "the memory's high-water mark cannot be reset";
        QElapsedTimer timer;
        timer.start();
        ExpectSeenOrNamed(OpenInProgram(path), false, change.name);
        EXPECT_LT(timer.elapsed(), HangMs) << "the program hangs over the change";
        // Whatever a number in the case says, the program holds no more than a few times the file.
        EXPECT_LT((MemoryStatusKiB("VmHWM") - heldBefore) * 1024, MemoryPerFileByte * fileBytes + SpareMemoryBytes)
            << "an allocation beyond what the file holds";
    }
    Report("coordinated, shard " + std::to_string(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Shard0, CaseCoordinatedSweepTest, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Shard1, CaseCoordinatedSweepTest, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Shard2, CaseCoordinatedSweepTest, ::testing::Values(2));

} // namespace
