#include "model/update/DatabaseUpdater.h"
#include "model/CaseCodeCheck.h"
#include "model/SchemaVersion.h"
#include "model/StoredText.h"
#include "model/bookmark/StoredBookmark.h"
#include "model/crypt/DatabaseCryptor.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/pluginside/DateTime.h"
#include "tests/model/OldCaseFixture.h"
#include "tests/pluginmanager/fixtures/FixtureCalls.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/EngineTools.h"
#include "tests/support/FileBytes.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlQuery>

#include <atomic>
#include <cstring>
#include <ostream>
#include <string>

namespace {

using Model::DatabaseUpdater;
using DatabaseUpdaterTest = OldCaseFixture;

// A null or non-numeric value also becomes 0 here, so a check against 0 cannot tell a null from a
// real zero.
int Count(Model::DatabaseModel& database, const QString& statement)
{
    return Scalar(database, statement).toInt();
}

// Reads the method number and the stored bytes from the same row, so the value is decrypted by
// whatever method the row names now. This lets a test compare a value across an upgrade that
// changes its encryption. A missing row gives an empty array, so check the size before indexing
// into the result.
QByteArray PlainBytes(Model::DatabaseModel& database, int dataId)
{
    QSqlQuery query = Execute(database, QStringLiteral("SELECT DATA, CRYPTED FROM DATAS WHERE ID = ?"), { dataId });
    if (!query.next())
        return {};
    return Model::DatabaseCryptor::Decrypt(query.value(1).toInt(), query.value(0).toByteArray());
}

TEST(SchemaVersionTest, VersionsAreOrderedByTheirNumbers)
{
    struct Case {
        const char* a;
        const char* b;
        // Only the sign counts: -1 when a is older, 0 when equal, 1 when a is newer.
        int order;
    };
    const Case cases[] = {
        { "1.0.1.7", "1.0.1.7", 0 },
        { "1.0.0.2", "1.0.0.3", -1 },
        { "1.0.1.0", "1.0.0.9", 1 },
        { "1.0.1.10", "1.0.1.7", 1 }, // a text comparison would put it first
        { "1.0.1", "1.0.1.0", 0 },
        { "2", "1.9.9.9", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int order = Model::SchemaVersion::Compare(QLatin1String(c.a), QLatin1String(c.b));
        EXPECT_EQ((order > 0) - (order < 0), c.order);
        // With the arguments swapped only equality is checked: a pair must be equal in both
        // directions or in neither.
        EXPECT_EQ(Model::SchemaVersion::Compare(QLatin1String(c.b), QLatin1String(c.a)) == 0, c.order == 0);
    }
}

// Pins down that Run on a case already at the target succeeds, makes the one loader call and
// leaves the schema as it was.
TEST_F(DatabaseUpdaterTest, CurrentCaseNeedsNoStepButStillSelectsTheUpgradedService)
{
    auto database = OpenOldCase(QStringLiteral("Case_1.0.1.7_9.kr"), 9);
    const QStringList before = SchemaOutline(*database);
    DatabaseUpdater updater(database.get());
    EXPECT_EQ(updater.GetTargetVersion(), QStringLiteral("1.0.1.7"));
    EXPECT_TRUE(updater.CanUpdate());
    EXPECT_FALSE(updater.IsUpdateNeeded());
    FixtureCalls loaderCalls(StandInLoaderFolder());
    EXPECT_TRUE(updater.Run());
    EXPECT_EQ(loaderCalls.Text(), "SetService 6 '1.0.1.7'\n");
    EXPECT_EQ(SchemaOutline(*database), before);
    // With no step to run, no seal is written either, so the table stays empty.
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT COUNT(*) FROM \"HASH\"")), 0);
}

// The two answers are independent: this case is behind the target, so an update is needed, yet no
// path leads there. A caller has to ask CanUpdate as well before it calls Run.
TEST_F(DatabaseUpdaterTest, CaseOlderThanTheOldestUpgradableVersionCannotBeUpgraded)
{
    auto database = OpenOldCase(QStringLiteral("Case_1.0.0.2_9.kr"), 9);
    DatabaseUpdater updater(database.get());
    EXPECT_FALSE(updater.CanUpdate());
    EXPECT_TRUE(updater.IsUpdateNeeded());
}

// The new schema as a case created now has it (the empty case of this build); an upgraded case has the
// same tables, procedures, keys, indexes and views, except the procedure that the 1.0.1.2 step drops.
QStringList CurrentSchemaOutline(const QString& path)
{
    Model::DatabaseModel database(nullptr);
    // ASSERT macros need a function that returns void, so a failure here is only recorded and the
    // function still returns an outline. The comparison in the calling test then fails as well.
    EXPECT_TRUE(CopyEmptyCase(path));
    EXPECT_TRUE(database.Open(path, 9));
    return SchemaOutline(database);
}

struct OldCase {
    const char* file;
    // Passed to Open, and expected back as the second half of the version after the upgrade.
    int product;
};

// Every old case that can be upgraded: the older format, and cases made natively at later versions.
const OldCase UpgradableCases[] = {
    { "Case_1.0.0.3_9.kr", 9 },
    { "Case_1.0.0.3_6.kr", 6 },
    { "Case_1.0.0.5_9.kr", 9 },
    { "Case_1.0.0.6_9.kr", 9 },
    { "Case_1.0.1.1_9.kr", 9 },
    { "Case_1.0.1.2_9.kr", 9 },
    { "Case_1.0.1.6_6.kr", 6 },
};

// GoogleTest finds this overload through the namespace of OldCase and prints the file name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const OldCase& oldCase, std::ostream* out)
{
    *out << oldCase.file;
}

std::string CaseName(const ::testing::TestParamInfo<OldCase>& info)
{
    std::string name = info.param.file;
    name = name.substr(0, name.find(".kr"));
    for (char& c : name)
        if (c == '.')
            c = '_';
    return name;
}

// The fixture brings the GoogleTest base class, and WithParamInterface adds only GetParam, so the
// fixture's helpers work unchanged in the parameterized tests.
class EveryOldCaseTest : public DatabaseUpdaterTest, public ::testing::WithParamInterface<OldCase> { };

TEST_P(EveryOldCaseTest, ReachesTheCurrentSchema)
{
    const QStringList current = CurrentSchemaOutline(CasePath(QStringLiteral("new.kr")));
    auto database = OpenOldCase(QLatin1String(GetParam().file), GetParam().product);
    // A case upgraded across 1.0.1.2 lacks the procedure that this step drops.
    const bool keepsResetProcedure = Model::SchemaVersion::Compare(database->GetVersion().first, QStringLiteral("1.0.1.2")) >= 0;
    const QStringList expected
        = keepsResetProcedure ? current : current.filter(QRegularExpression(QStringLiteral("^(?!.*RESET_INDEXES_CELLS)")));
    DatabaseUpdater updater(database.get());
    ASSERT_TRUE(updater.CanUpdate());
    ASSERT_TRUE(updater.IsUpdateNeeded());
    ASSERT_TRUE(updater.Run());
    // The same updater answered true before Run, so its answer follows the case's version and is
    // not fixed when the object is made.
    EXPECT_FALSE(updater.IsUpdateNeeded());
    const auto version = database->GetVersion();
    EXPECT_EQ(version.first, QStringLiteral("1.0.1.7"));
    EXPECT_EQ(version.second, QString::number(GetParam().product));
    const QStringList outline = SchemaOutline(*database);
    // Checking in both directions names each missing or unexpected line, where comparing the whole
    // lists would also depend on their order.
    for (const QString& line : expected)
        EXPECT_TRUE(outline.contains(line)) << "missing: " << line.toStdString();
    for (const QString& line : outline)
        EXPECT_TRUE(expected.contains(line)) << "unexpected: " << line.toStdString();

    // The contents read as those of a case written now.
    QStringList captions;
    database->GridReads().GetCaptionsForGrid(1, captions);
    EXPECT_EQ(captions, (QStringList { QStringLiteral("Name"), QStringLiteral("Born"), QStringLiteral("Number") }));
    const auto properties = database->GetProperties(1);
    ASSERT_EQ(properties.size(), 2);
    EXPECT_EQ(properties[0].value(QStringLiteral("Model")), QStringLiteral("X1"));
    EXPECT_EQ(properties[1].value(QStringLiteral("IMEI")), QStringLiteral("0123"));
    // Follows a cell to its text: CELLS gives the id of the DATAS row, PlainBytes decrypts that
    // row, and StoredText turns the bytes into a string.
    EXPECT_EQ(Model::StoredText::Decode(PlainBytes(
                  *database, Count(*database, QStringLiteral("SELECT ID_DATA FROM CELLS WHERE ID_ROW = 2 AND ID_COLUMN = 1")))),
        QStringLiteral("Bob"));
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT ITEMS FROM KRITEMS WHERE ID_PARENT IS NULL")), 3);
    QVector<Model::StoredBookmark> bookmarks;
    database->GetBookmarks(&bookmarks);
    ASSERT_EQ(bookmarks.size(), 1);
    EXPECT_EQ(bookmarks[0].name, QStringLiteral("Alice"));
    // Writes of the current program work on it.
    Model::StoredBookmark bookmark;
    bookmark.rowId = 2;
    bookmark.itemId = 2;
    bookmark.name = QStringLiteral("Bob");
    // The returned id has to be in the bookmark before it is passed on to AddBookmarksProperties.
    bookmark.bookmarkId = database->AddBookmarkItem(bookmark);
    EXPECT_GT(database->AddBookmarksProperties(bookmark, QStringLiteral("Bob")), 0);
    EXPECT_NO_THROW(database->DeleteAllBookmarks());
    // Each cell and each property cell accounts for one value row with ID_BINARY = -1. If deleting
    // the bookmarks left a value without its cell, the left side would be larger.
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE ID_BINARY = -1")),
        Count(*database, QStringLiteral("SELECT COUNT(*) FROM CELLS"))
            + Count(*database, QStringLiteral("SELECT COUNT(*) FROM PROPERTY_CELLS")));
    // It holds the format's code and nothing else: it opens again.
    EXPECT_EQ(Model::FindForeignCode(database->LifeCycle().CurrentConnection(), version.first).Text(), QString());
}

// The case name becomes the last part of the test name, so a single old case can be picked with a
// filter.
INSTANTIATE_TEST_SUITE_P(OldCases, EveryOldCaseTest, ::testing::ValuesIn(UpgradableCases), CaseName);

// An older case's procedure, changed to count its runs on a generator of the case's own.
QString CountingRuns(const char* procedure, const char* parameters, const char* declarations, const char* body)
{
    // The generator is committed before the procedure that refers to it is altered. SET TERM
    // changes the terminator to ^, so the semicolons inside the body do not end the statement
    // early. Generators stand outside transactions, so a run is counted even if its work is rolled
    // back. The declarations passed in must include RUNS_SEEN, which the body assigns first.
    return QStringLiteral("CREATE GENERATOR RUNS;\nCOMMIT;\nSET TERM ^;\nALTER PROCEDURE %1 %2 AS %3 BEGIN "
                          "RUNS_SEEN = GEN_ID(RUNS, 1); %4 END^\nSET TERM ;^\n")
        .arg(QLatin1String(procedure), QLatin1String(parameters), QLatin1String(declarations), QLatin1String(body));
}

// Of an older case, the code that its upgrade makes anew never runs, not even in the upgrade's own steps; the code
// that the upgrade keeps must be the format's, or the case is refused as altered, as it is.
TEST_F(DatabaseUpdaterTest, AnOlderCasesOwnCodeNeverRuns)
{
    // ALTER PROCEDURE replaces the whole header, so the parameters and the RETURNS clause are
    // spelled out in full even though only the body is meant to change.
    const char* const rawData = "(ID_BINARY INTEGER, \"TYPE\" INTEGER, DATA BLOB SUB_TYPE 0 SEGMENT SIZE 32767, "
                                "IS_CRYPTED INTEGER) RETURNS (NEWID INTEGER)";
    const char* const treePath = "(ID_KRITEM INTEGER NOT NULL) RETURNS (NEWID INTEGER, TITLE KR_UNICODE_STRING_DOMAIN)";
    const char* const runsSeen = "DECLARE VARIABLE RUNS_SEEN BIGINT;";
    const struct {
        const char* name;
        const char* file;
        int product;
        QString alter;
        // Whether Open accepts the altered case: true where the upgrade replaces the procedure,
        // false where it would keep it.
        bool opens;
    } rows[] = {
        // The step to the shared format once ran both of these before it made them.
        { "the chunk writer of a 1.0.0.3 case", "Case_1.0.0.3_9.kr", 9,
            CountingRuns("INSERT_RAW_DATA", rawData, runsSeen,
                "NEWID = GEN_ID(DATASGENERATOR, 1); INSERT INTO DATAS (ID, ID_BINARY, \"TYPE\", DATA, SEQUENCE_NUMBER, "
                "CRYPTED) VALUES (:NEWID, :ID_BINARY, :\"TYPE\", :DATA, 0, :IS_CRYPTED); SUSPEND;"),
            true },
        { "the key remover of a 1.0.0.5 case", "Case_1.0.0.5_9.kr", 9,
            CountingRuns("RESET_INDEXES_CELLS", "RETURNS (RESULT_VALUE INTEGER)", runsSeen,
                "IF (EXISTS (SELECT RDB$CONSTRAINT_NAME FROM RDB$REF_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'FK_CELLS_1')) "
                "THEN EXECUTE STATEMENT 'ALTER TABLE CELLS DROP CONSTRAINT FK_CELLS_1'; RESULT_VALUE = 1; SUSPEND;"),
            true },
        { "the tree path of a 1.0.0.6 case, which the upgrade makes anew", "Case_1.0.0.6_9.kr", 9,
            CountingRuns("GET_TREE_PATH", treePath, runsSeen, "SUSPEND;"), true },
        { "the tree path of a 1.0.1.1 case, which the upgrade keeps", "Case_1.0.1.1_9.kr", 9,
            CountingRuns("GET_TREE_PATH", treePath, runsSeen, "SUSPEND;"), false },
        { "the cell writer of a 1.0.0.3 case, which the upgrade keeps", "Case_1.0.0.3_6.kr", 6,
            CountingRuns("INSERT_CELL",
                "(ID_ROW INTEGER NOT NULL, ID_COLUMN INTEGER NOT NULL, ID_DATA INTEGER NOT NULL) "
                "RETURNS (NEWID INTEGER)",
                runsSeen, "NEWID = 0; SUSPEND;"),
            false },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row alters a copy of its own, so one row's changes cannot reach the next.
        const QString path = CopyOldCase(QLatin1String(row.file));
        RunIsql(path, row.alter + QStringLiteral("COMMIT;\n"));
        // An ASSERT that fails inside a helper leaves only that helper, so the test has to stop
        // itself here rather than go on with a half-altered case.
        ASSERT_FALSE(HasFatalFailure());
        // Taken after the alteration and before Open, so the later comparison shows only what the
        // refused opening did to the file.
        const FileState before = StateOf(path);
        Model::DatabaseModel database(nullptr);
        if (!row.opens) {
            EXPECT_FALSE(database.Open(path, row.product));
            EXPECT_EQ(database.LifeCycle().GetOpenRefusal(), Model::CaseLifeCycle::OpenRefusal::ForeignCode);
            EXPECT_TRUE(LogHas("which differs from the format's"));
            // The case is closed first, so that the comparison also covers whatever closing might
            // write.
            database.Close();
            ExpectUnchanged(path, before, "the altered old case");
            continue;
        }
        ASSERT_TRUE(database.Open(path, row.product));
        ASSERT_TRUE(DatabaseUpdater(&database).Run());
        // GEN_ID with a step of 0 reads the generator without advancing it, and RDB$DATABASE has
        // exactly one row. A single run of the altered procedure during the opening or the upgrade
        // would make this 1.
        EXPECT_EQ(Count(database, QStringLiteral("SELECT GEN_ID(RUNS, 0) FROM RDB$DATABASE")), 0) << "the case's own ran";
        database.Close();
        // The upgraded case must pass the opening check again, with the extra generator still in
        // it.
        EXPECT_TRUE(database.Open(path, row.product));
        database.Close();
    }
}

TEST_F(DatabaseUpdaterTest, CaseOfTheOlderFormatGetsItsValuesInTheCurrentForm)
{
    auto database = OpenOldCase(QStringLiteral("Case_1.0.0.3_9.kr"), 9);
    // Read before the upgrade, as the reference for the check that this binary value keeps its
    // bytes.
    const QByteArray photo = PlainBytes(*database, 7);
    FixtureCalls loaderCalls(StandInLoaderFolder());
    ASSERT_TRUE(DatabaseUpdater(database.get()).Run());
    // The loader hears of the upgrade last, after the hashes.
    const std::string calls = loaderCalls.Text();
    // Cuts out the last line. The search starts at size - 2 to skip the final newline: in "A\nB\n"
    // it finds the newline at 1, and the text from 2 on is "B\n". With a single line nothing is
    // found, and npos + 1 wraps to 0, which keeps the whole text.
    EXPECT_EQ(calls.substr(calls.rfind('\n', calls.size() - 2) + 1), "SetService 6 '1.0.1.7'\n");

    // Texts are enciphered UTF-16 texts now; this product's values of method 4 are marked as 8.
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE CRYPTED = 4")), 0);
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE CRYPTED = 8")), 2);
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE CRYPTED = 0 AND \"TYPE\" = 1")), 0);
    EXPECT_EQ(Model::StoredText::Decode(PlainBytes(*database, 1)), QStringLiteral("Alice"));
    const QByteArray number = PlainBytes(*database, 3);
    // Stops the test on a wrong size, because the next check indexes into the array.
    ASSERT_EQ(number.size(), 4);
    EXPECT_EQ(number[0], 7);
    // A plain binary chunk is no text: it keeps its bytes and its method.
    EXPECT_EQ(Scalar(*database, QStringLiteral("SELECT CRYPTED FROM DATAS WHERE ID = 7")).toInt(), 0);
    EXPECT_EQ(PlainBytes(*database, 7), photo);
    // Date-times have their 36-byte form; a valid one is marked valid.
    const QByteArray born = PlainBytes(*database, 2);
    ASSERT_EQ(born.size(), 36);
    // Nine 32-bit fields make up the 36 bytes; the first holds the year and the last the state.
    // Copying them out avoids reading integers from a buffer that may not be aligned for them.
    int32_t fields[9];
    std::memcpy(fields, born.constData(), sizeof(fields));
    EXPECT_EQ(fields[0], 2020);
    EXPECT_EQ(fields[8], PluginManager::DateTime::StateValid);
    // Tree items carry their data type; the root has no parent and no icon.
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT DATATYPE FROM KRITEMS WHERE ID = 2")), 9);
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT DATATYPE FROM KRITEMS WHERE ID = 3")), 4);
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT ICON FROM KRITEMS WHERE ID = 1 AND ID_PARENT IS NULL")), 0);
    // Firebird lists domains in RDB$FIELDS, so this checks that the upgraded case has the domain.
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS WHERE RDB$FIELD_NAME = 'UTF8_STRING_100'")), 1);
}

// The counterpart of the test above: a product 6 case of the same version keeps both of its values
// under method 4, and value 6 still decrypts.
TEST_F(DatabaseUpdaterTest, MethodFourIsRelabelledOnlyForThisProduct)
{
    auto database = OpenOldCase(QStringLiteral("Case_1.0.0.3_6.kr"), 6);
    ASSERT_TRUE(DatabaseUpdater(database.get()).Run());
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE CRYPTED = 4")), 2);
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE CRYPTED = 8")), 0);
    EXPECT_EQ(PlainBytes(*database, 6).at(0), 42);
}

TEST_F(DatabaseUpdaterTest, CaseInTheSharedFormatKeepsItsValues)
{
    // From 1.0.0.6 on the values have their current form already: no conversion touches them.
    auto database = OpenOldCase(QStringLiteral("Case_1.0.0.6_9.kr"), 9);
    // The decrypted bytes before the run are the reference, so the test needs no knowledge of the
    // date-time layout.
    const QByteArray born = PlainBytes(*database, 5);
    ASSERT_TRUE(DatabaseUpdater(database.get()).Run());
    EXPECT_EQ(PlainBytes(*database, 5), born);
    EXPECT_EQ(Count(*database, QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE CRYPTED = 8")), 1);
}

// The grid and global hashes come from the loader library beside the test, as the program computes
// them; the values still go through the stand-in cipher.
class SealedUpgradeTest : public DatabaseUpdaterTest {
protected:
    // The loader is shared by the tests in the process, so it is shut down before its folder
    // changes and set up anew from there. The base runs first; otherwise its own setup could undo
    // this choice.
    void SetUp() override
    {
        DatabaseUpdaterTest::SetUp();
        Loader::Instance()->DeinitializeLoader();
        Loader::Instance()->SetLibraryFolder(QString::fromStdString(Utilities::Common::GetModuleFolder()));
        Loader::Instance()->SetService(21, u"");
    }

    void TearDown() override
    {
        // The loader is shut down last, so that the next test does not inherit this library.
        DatabaseUpdaterTest::TearDown();
        Loader::Instance()->DeinitializeLoader();
    }

    // The checks of the case validator in its order; the links' check throws for a corrupted case.
    static bool ValidatesGood(Model::DatabaseModel& database)
    {
        // One flag is shared by the four checks and starts as true, so the result is true only if
        // none of them cleared it. The cancel flag stays false throughout.
        std::atomic_bool ok(true);
        std::atomic_bool cancel(false);
        database.ValidateUnhashedRecords(&ok, &cancel);
        database.ValidateGlobalHash(&ok, &cancel);
        database.ValidateBinaries(&ok, &cancel);
        database.ValidateTables(&ok, &cancel);
        return ok;
    }

    static QString StoredSeal(Model::DatabaseModel& database)
    {
        // FIRST 1 keeps this to a single row; an empty table gives an empty string.
        return Scalar(database, QStringLiteral("SELECT FIRST 1 \"VALUE\" FROM \"HASH\"")).toString();
    }

    // Empties the table before inserting, so exactly one seal is left for StoredSeal to read.
    static void SetSeal(Model::DatabaseModel& database, const QString& seal)
    {
        Execute(database, QStringLiteral("DELETE FROM \"HASH\""));
        Execute(database, QStringLiteral("INSERT INTO \"HASH\" (\"VALUE\") VALUES (?)"), { seal });
    }
};

class EveryOldSealedCaseTest : public SealedUpgradeTest, public ::testing::WithParamInterface<OldCase> { };

TEST_P(EveryOldSealedCaseTest, UpgradesAndValidatesGood)
{
    auto database = OpenOldCase(QLatin1String(GetParam().file), GetParam().product);
    // From 1.0.1.2 on a case carries its own seal, which the upgrade keeps.
    if (Model::SchemaVersion::Compare(database->GetVersion().first, QStringLiteral("1.0.1.2")) >= 0) {
        EXPECT_EQ(database->Seal(), QString());
        // Shows that the case was good before the upgrade, so a failure after Run is the upgrade's
        // doing.
        ASSERT_TRUE(ValidatesGood(*database));
    }
    ASSERT_TRUE(DatabaseUpdater(database.get()).Run());
    EXPECT_TRUE(ValidatesGood(*database));
}

INSTANTIATE_TEST_SUITE_P(OldCases, EveryOldSealedCaseTest, ::testing::ValuesIn(UpgradableCases), CaseName);

TEST_F(SealedUpgradeTest, SealIsRenewedOnlyForOlderCasesOfBothProductsWhoseGridsHeld)
{
    struct Case {
        const char* file;
        int product;
        bool breakGridHash;
        // Also the expected outcome of validation, since the planted seal "stale" cannot match the
        // case's contents.
        bool renewed;
    };
    const Case cases[] = {
        { "Case_1.0.1.1_9.kr", 9, false, true }, { "Case_1.0.1.1_9.kr", 6, false, true },
        { "Case_1.0.1.1_9.kr", 7, false, false }, // a product of neither kind
        { "Case_1.0.1.2_9.kr", 9, false, false }, // carries a seal of its own
        { "Case_1.0.0.3_9.kr", 9, false, true },
        { "Case_1.0.0.3_9.kr", 9, true, false }, // a grid no longer matched its hash before the conversion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " product " + std::to_string(c.product) + (c.breakGridHash ? " broken grid" : ""));
        auto database = OpenOldCase(QLatin1String(c.file), c.product);
        // Keeps the version but stores the row's product in the case. This matters where a case
        // made for product 9 is opened as 6 or 7; for the other rows it writes the same product
        // again.
        Execute(*database, QStringLiteral("EXECUTE PROCEDURE SET_VERSION(?, ?)"), { database->GetVersion().first, c.product });
        // A marker that no computed seal would equal: if it is still there after Run, the seal was
        // not renewed.
        SetSeal(*database, QStringLiteral("stale"));
        if (c.breakGridHash)
            Execute(*database, QStringLiteral("UPDATE GRIDS SET \"HASH\" = 'broken'"));
        ASSERT_TRUE(DatabaseUpdater(database.get()).Run());
        EXPECT_EQ(StoredSeal(*database) != QStringLiteral("stale"), c.renewed);
        // Without a renewed seal the case must fail validation, so an upgrade does not make a case
        // with a wrong seal or a broken grid look good.
        EXPECT_EQ(ValidatesGood(*database), c.renewed);
        if (c.breakGridHash) {
            // The mismatching hash is kept and not recomputed, so the damage can still be seen
            // after the upgrade.
            EXPECT_EQ(Scalar(*database, QStringLiteral("SELECT \"HASH\" FROM GRIDS")).toString(), QStringLiteral("broken"));
        }
        database.reset();
    }
}

TEST_F(DatabaseUpdaterTest, FailingStepKeepsTheStepsBeforeItAndTellsTheLoaderNothing)
{
    auto database = OpenOldCase(QStringLiteral("Case_1.0.1.1_9.kr"), 9);
    // The key that the 1.0.1.4 step adds exists already, so that step fails at its first statement.
    Execute(*database,
        QStringLiteral("ALTER TABLE BOOKMARK_PROPERTIES ADD CONSTRAINT FK_TIMESTAMP_3 "
                       "FOREIGN KEY (ID_CELL_ADDED_TIMESTAMP_NAME) REFERENCES PROPERTY_CELLS (ID)"));
    FixtureCalls loaderCalls(StandInLoaderFolder());
    DatabaseUpdater updater(database.get());
    EXPECT_FALSE(updater.Run());
    // The version advances with each finished step and not once at the end, so the case records
    // exactly how far it got.
    EXPECT_EQ(database->GetVersion().first, QStringLiteral("1.0.1.3"));
    // The loader is told only after all steps have succeeded, so a partly upgraded case never
    // selects the service for 1.0.1.7.
    EXPECT_EQ(loaderCalls.Text(), "");
    EXPECT_TRUE(LogHas("DatabaseModel::ExecuteScriptForDatabase (2) ERROR = "));
    EXPECT_TRUE(updater.IsUpdateNeeded());
}

} // namespace
