#include "model/CaseFileCheck.h"
#include "model/FireBirdDatabase.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/FileBytes.h"

#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <ostream>
#include <tuple>

namespace Model {

void PrintTo(const PageListRow& row, std::ostream* out)
{
    *out << "{page " << row.page << ", table " << row.relation << ", sequence " << row.sequence << ", type " << row.type << "}";
}

} // namespace Model

namespace {

using Model::CaseFileVerdict;
using Model::PageListRow;

constexpr qint64 PageSize = 16384;

void SortRows(std::vector<PageListRow>& rows)
{
    std::sort(rows.begin(), rows.end(), [](const PageListRow& left, const PageListRow& right) {
        return std::tie(left.page, left.relation, left.sequence, left.type)
            < std::tie(right.page, right.relation, right.sequence, right.type);
    });
}

// Runs the statements on a connection of the test's own, outside the case model.
void RunStatements(const QString& path, const QStringList& statements)
{
    Model::FireBirdDatabase raw;
    ASSERT_TRUE(raw.Open(path, QStringLiteral("SYSDBA"), QString()));
    {
        QSqlQuery query = raw.GetQuery();
        for (const QString& statement : statements)
            ASSERT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
    }
    raw.Close();
}

// The page list as the engine reads it.
std::vector<PageListRow> EngineRows(const QString& path)
{
    std::vector<PageListRow> rows;
    Model::FireBirdDatabase raw;
    EXPECT_TRUE(raw.Open(path, QStringLiteral("SYSDBA"), QString()));
    {
        QSqlQuery query = raw.GetQuery();
        EXPECT_TRUE(query.exec(
            QStringLiteral("SELECT RDB$PAGE_NUMBER, RDB$RELATION_ID, RDB$PAGE_SEQUENCE, RDB$PAGE_TYPE FROM RDB$PAGES")));
        while (query.next())
            rows.push_back({ query.value(0).toUInt(), static_cast<uint16_t>(query.value(1).toUInt()), query.value(2).toUInt(),
                static_cast<uint16_t>(query.value(3).toUInt()) });
    }
    raw.Close();
    return rows;
}

// A table of rows that barely compress, so that each fills its share of data pages.
QStringList FilledTable(int rows)
{
    return { QStringLiteral("CREATE TABLE FILLER (ID INTEGER, V VARCHAR(1000))"),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                       "INSERT INTO FILLER VALUES (:I, LPAD('', 1000, UUID_TO_CHAR(GEN_UUID()))); I = I + 1; END END")
            .arg(rows) };
}

QByteArray LittleEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

class CaseFileCheckTest : public CaseFixture {
protected:
    QString EmptyCaseCopy()
    {
        const QString path = CasePath();
        EXPECT_TRUE(CopyEmptyCase(path));
        return path;
    }

    // A database of 4 KiB pages that the engine's own tool creates, whose pointer pages each list fewer data pages.
    QString SmallPageDatabase()
    {
        const QString path = CasePath(QStringLiteral("small-pages.fdb"));
        QProcess isql;
        isql.setProcessChannelMode(QProcess::MergedChannels);
        isql.start(QStandardPaths::findExecutable(QStringLiteral("isql-fb")), { QStringLiteral("-q") });
        EXPECT_TRUE(isql.waitForStarted(30000));
        isql.write(QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PAGE_SIZE 4096;\nquit;\n").arg(path).toUtf8());
        isql.closeWriteChannel();
        EXPECT_TRUE(isql.waitForFinished(60000));
        EXPECT_EQ(isql.exitCode(), 0) << isql.readAll().toStdString();
        return path;
    }
};

// What the file says of its pages is what the engine says, for cases with few and many pages and for a table
// whose data pages need more than one pointer page.
TEST_F(CaseFileCheckTest, PageListReadFromTheFileIsTheEnginesOwn)
{
    const QString filled = CasePath(QStringLiteral("filled.kr"));
    {
        auto database = OpenEmptyCase(filled);
        for (const QString& statement : FilledTable(500))
            Execute(*database, statement);
    }
    const QString smallPages = SmallPageDatabase();
    RunStatements(smallPages, FilledTable(3600));
    struct Subject {
        const char* name;
        QString path;
        CaseFileVerdict verdict;
    };
    const Subject subjects[] = {
        { "the empty case", EmptyCaseCopy(), CaseFileVerdict::CaseTables },
        { "a case with a filled table", filled, CaseFileVerdict::CaseTables },
        { "a database of small pages", smallPages, CaseFileVerdict::NotACase },
    };
    for (const Subject& subject : subjects) {
        SCOPED_TRACE(subject.name);
        std::vector<PageListRow> engine = EngineRows(subject.path);
        ASSERT_FALSE(engine.empty());
        const auto read = Model::ReadPageList(subject.path);
        ASSERT_TRUE(read.has_value());
        std::vector<PageListRow> file = *read;
        SortRows(engine);
        SortRows(file);
        EXPECT_EQ(file, engine);
        EXPECT_EQ(Model::CheckCaseFile(subject.path), subject.verdict);
    }
    // The small pages' filled table needs a second pointer page.
    const auto rows = Model::ReadPageList(smallPages);
    ASSERT_TRUE(rows.has_value());
    EXPECT_TRUE(
        std::any_of(rows->begin(), rows->end(), [](const PageListRow& row) { return row.type == 4 && row.sequence > 0; }));
}

// One damage to a copy of the empty case, given the page list the engine read before it.
struct Damage {
    const char* name;
    std::function<void(const QString& path, const std::vector<PageListRow>& rows)> apply;
    CaseFileVerdict verdict;
    // Whether the page list itself can still be read.
    bool listRead;
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

// The first page of a kind of a table (0 is the page list itself, 31 the table of roles).
constexpr uint16_t PointerPageType = 4;
constexpr uint16_t IndexRootPageType = 6;
PageListRow PageOf(const std::vector<PageListRow>& rows, uint16_t relation, uint16_t type = PointerPageType)
{
    const auto found = std::find_if(rows.begin(), rows.end(),
        [relation, type](const PageListRow& row) { return row.type == type && row.relation == relation && row.sequence == 0; });
    EXPECT_NE(found, rows.end());
    return found == rows.end() ? PageListRow() : *found;
}

std::function<void(const QString&, const std::vector<PageListRow>&)> PageBytes(
    uint16_t relation, qint64 offset, const QByteArray& bytes, uint16_t type = PointerPageType)
{
    return [=](const QString& path, const std::vector<PageListRow>& rows) {
        Overwrite(path, PageOf(rows, relation, type).page * PageSize + offset, bytes);
    };
}

// Changes the first record of the page list's first data page: its header's bytes at the offset.
std::function<void(const QString&, const std::vector<PageListRow>&)> FirstListRecordBytes(qint64 offset, const QByteArray& bytes)
{
    return [=](const QString& path, const std::vector<PageListRow>&) {
        const qint64 record = FirstPageListRecordOffset(path, PageSize);
        ASSERT_GE(record, 0);
        Overwrite(path, record + offset, bytes);
    };
}

// Changes the first record of the list of tables: its header's bytes at the offset.
std::function<void(const QString&, const std::vector<PageListRow>&)> FirstTableListRecordBytes(
    qint64 offset, const QByteArray& bytes)
{
    return [=](const QString& path, const std::vector<PageListRow>& rows) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(PageOf(rows, 6).page * PageSize + 32));
        const quint32 dataPage = qFromLittleEndian<quint32>(file.read(4).constData());
        ASSERT_TRUE(file.seek(dataPage * PageSize + 24));
        const quint16 recordOffset = qFromLittleEndian<quint16>(file.read(2).constData());
        file.close();
        Overwrite(path, dataPage * PageSize + recordOffset + offset, bytes);
    };
}

const Damage Damages[] = {
    { "PointerPageWithAnotherSequence", PageBytes(31, 16, LittleEndian32(4)), CaseFileVerdict::PointerPageMismatch, true },
    { "PointerPageOfAnotherTable", PageBytes(31, 26, QByteArray::fromRawData("\x1e\x00", 2)),
        CaseFileVerdict::PointerPageMismatch, true },
    { "PointerPageZeroed", PageBytes(31, 0, QByteArray(PageSize, '\0')), CaseFileVerdict::PointerPageMismatch, true },
    // The engine would read these only once the open had switched the file to read-write.
    { "IndexRootPageOfAnotherType", PageBytes(31, 0, QByteArray(1, '\x5c'), IndexRootPageType),
        CaseFileVerdict::IndexRootMismatch, true },
    { "IndexRootPageOfAnotherTable", PageBytes(31, 16, QByteArray::fromRawData("\x1e\x00", 2), IndexRootPageType),
        CaseFileVerdict::IndexRootMismatch, true },
    { "IndexRootPageZeroed", PageBytes(4, 0, QByteArray(PageSize, '\0'), IndexRootPageType), CaseFileVerdict::IndexRootMismatch,
        true },
    { "PageListsOwnPointerPageWithAnotherSequence", PageBytes(0, 16, LittleEndian32(1)), CaseFileVerdict::PointerPageMismatch,
        false },
    // What the engine reports on its own, without hanging, is left to it.
    { "PointerPageCountAndNextChanged", PageBytes(31, 20, QByteArray::fromRawData("\x07\x00\x00\x00\x09\x00", 6)),
        CaseFileVerdict::CaseTables, true },
    // The list of tables (6) lists its data pages in its pointer page: without the first, the case's tables are lost.
    { "TableListDataPageUnlisted", PageBytes(6, 32, LittleEndian32(0)), CaseFileVerdict::TableListIncomplete, true },
    { "TableListRecordDeleted", FirstTableListRecordBytes(10, QByteArray::fromRawData("\x01\x00", 2)), CaseFileVerdict::NoneFound,
        true },
    { "TableListRecordOfAnotherFormat", FirstTableListRecordBytes(12, QByteArray(1, '\x01')), CaseFileVerdict::NoneFound, true },
    { "HeaderPageZeroed",
        [](const QString& path, const std::vector<PageListRow>&) { Overwrite(path, 0, QByteArray(PageSize, '\0')); },
        CaseFileVerdict::NoneFound, false },
    { "CutAfterThePageList",
        [](const QString& path, const std::vector<PageListRow>&) { EXPECT_TRUE(QFile::resize(path, 6 * PageSize)); },
        CaseFileVerdict::NoneFound, true },
    // Records the reading does not understand give no verdict, whatever the pointer pages say.
    { "ListRecordIncomplete", FirstListRecordBytes(10, QByteArray::fromRawData("\x08\x00", 2)), CaseFileVerdict::NoneFound,
        false },
    { "ListRecordOfATransaction", FirstListRecordBytes(0, LittleEndian32(7)), CaseFileVerdict::NoneFound, false },
    { "ListRecordOfAnotherFormat", FirstListRecordBytes(12, QByteArray(1, '\x01')), CaseFileVerdict::NoneFound, false },
    { "ListRecordCompressedTooLong", FirstListRecordBytes(13, QByteArray::fromRawData("\x80\x00", 2)), CaseFileVerdict::NoneFound,
        false },
};

class CaseFileDamageTest : public CaseFileCheckTest, public ::testing::WithParamInterface<Damage> { };

TEST_P(CaseFileDamageTest, GivesItsVerdict)
{
    const Damage& damage = GetParam();
    const QString path = EmptyCaseCopy();
    const std::vector<PageListRow> rows = EngineRows(path);
    damage.apply(path, rows);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(Model::CheckCaseFile(path), damage.verdict);
    EXPECT_EQ(Model::ReadPageList(path).has_value(), damage.listRead);
}

INSTANTIATE_TEST_SUITE_P(Damage, CaseFileDamageTest, ::testing::ValuesIn(Damages),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

// A database without the tables that every case holds is no case, whatever tables of its own it has: the file's list
// of tables tells, without the engine's attach, which writes to the file.
TEST_F(CaseFileCheckTest, DatabaseWithoutTheCaseTablesIsNoCase)
{
    const QString path = SmallPageDatabase();
    EXPECT_EQ(Model::CheckCaseFile(path), CaseFileVerdict::NotACase);
    RunStatements(path, { QStringLiteral("CREATE TABLE OWN_TABLE (A INTEGER)") });
    EXPECT_EQ(Model::CheckCaseFile(path), CaseFileVerdict::NotACase);
    const QStringList caseTables { "KRITEMS", "GRIDS", "COLUMNS", "\"ROWS\"", "CELLS", "DATAS", "PROPERTIES", "BINARIES",
        "INTERNALINFO", "BOOKMARKS", "CASEINFO", "\"HASH\"" };
    QStringList statements;
    for (const QString& table : caseTables)
        statements.append(QStringLiteral("CREATE TABLE %1 (A INTEGER)").arg(table));
    RunStatements(path, statements);
    EXPECT_EQ(Model::CheckCaseFile(path), CaseFileVerdict::NotACase);
    RunStatements(path, { QStringLiteral("CREATE TABLE \"VERSION\" (A INTEGER)") });
    EXPECT_EQ(Model::CheckCaseFile(path), CaseFileVerdict::CaseTables);
}

TEST_F(CaseFileCheckTest, FileThatIsNoCaseGivesNoVerdict)
{
    const QString missing = CasePath(QStringLiteral("missing.kr"));
    const QString folder = folder_.Path();
    const QString text = CasePath(QStringLiteral("text.kr"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(3 * 1024, 'x'));
    file.close();
    for (const QString& path : { missing, folder, text }) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(Model::CheckCaseFile(path), CaseFileVerdict::NoneFound);
        EXPECT_FALSE(Model::ReadPageList(path).has_value());
    }
}

} // namespace
