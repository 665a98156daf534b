#include "model/CaseReadCopy.h"
#include "model/DatabaseModel.h"
#include "mvc/MVC_Model.h"
#include "platform/io/UserFolders.h"
#include "resources/EditionResources.h"
#include "tests/model/CaseFixture.h"
#include "tests/mvc/support/CaseModelProbe.h"
#include "tests/mvc/support/FakeMainWindow.h"
#include "tests/mvc/support/GuiApplication.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/EngineTools.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Privileges.h"
#include "tests/support/RecordDamage.h"
#include "tests/support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtEndian>

#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>

namespace {

using ModelViewController::MVC_Model;

// The page size of the cases the program makes; the header page's field for it lies at byte 16.
constexpr qint64 PageSize = 16384;
constexpr qint64 HeaderPageSizeOffset = 16;

// The box that names why a file was refused: the engine takes it for no database at all (a box of its own), or the
// text of the cannot-open box.
const char* const NotADatabase = nullptr;
const char* const Damaged = "Model.Error.ErrorOpenningCorruptedCase.Text";
const char* const InUse = "Model.Error.CaseInUse.Text";
const char* const NotARegularFile = "Model.Error.CaseNotARegularFile.Text";
const char* const NotACaseFile = "Model.Error.NotACaseFile.Text";
const char* const NoPermission = "Model.Error.CaseWithoutPermission.Text";
const char* const ForeignCode = "Model.Error.CaseWithForeignCode.Text";

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray NoisePage()
{
    std::mt19937 random(66);
    QByteArray page(PageSize, Qt::Uninitialized);
    for (char& byte : page)
        byte = static_cast<char>(random());
    return page;
}

class DamagedCaseTest : public CaseFixture {
public:
    using CaseFixture::CasePath;
    using CaseFixture::OpenEmptyCase;

    void SetUp() override
    {
        GuiApplication();
        CaseFixture::SetUp();
    }

    void TearDown() override
    {
        if (holder_.state() != QProcess::NotRunning) {
            holder_.closeWriteChannel();
            holder_.waitForFinished(30000);
        }
        CaseFixture::TearDown();
    }

    // A copy of the empty case.
    QString CaseCopy()
    {
        const QString path = CasePath();
        EXPECT_TRUE(CopyEmptyCase(path));
        return path;
    }

    // Another program attached to the case through its own embedded engine, which holds the file until its end.
    void HoldOpenInAnotherProcess(const QString& path)
    {
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        ASSERT_FALSE(isql.isEmpty());
        holder_.setProcessChannelMode(QProcess::MergedChannels);
        holder_.start(isql, { QStringLiteral("-user"), QStringLiteral("SYSDBA"), path });
        ASSERT_TRUE(holder_.waitForStarted(30000));
        holder_.write("SELECT 'attached' FROM RDB$DATABASE;\n");
        QByteArray output;
        while (!output.contains("\nattached") && holder_.waitForReadyRead(30000))
            output += holder_.readAll();
        ASSERT_TRUE(output.contains("\nattached")) << output.toStdString();
    }

    // A database of the engine's own making, without any of a case's tables unless the statements make them.
    void CreatePlainDatabase(const QString& path, const QStringList& statements = {})
    {
        const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
        ASSERT_FALSE(isql.isEmpty());
        QProcess create;
        create.setProcessChannelMode(QProcess::MergedChannels);
        create.start(isql, { QStringLiteral("-q") });
        ASSERT_TRUE(create.waitForStarted(30000));
        create.write(QStringLiteral("CREATE DATABASE '%1' USER 'SYSDBA' PAGE_SIZE 16384;\n").arg(path).toUtf8());
        for (const QString& statement : statements)
            create.write((statement + QStringLiteral(";\nCOMMIT;\n")).toUtf8());
        create.closeWriteChannel();
        ASSERT_TRUE(create.waitForFinished(30000));
        ASSERT_TRUE(QFileInfo(path).isFile()) << create.readAll().toStdString();
    }

private:
    QProcess holder_;
};

// How one damaged case is made, and the box the examiner sees on opening it.
struct DamagedCase {
    const char* name;
    std::function<QString(DamagedCaseTest&)> prepare;
    // The text of the box, NotADatabase for the box of its own.
    const char* refusal;
    // Opened without root's right to read any file, as the examiner opens it.
    bool withoutRoot = false;
};

void PrintTo(const DamagedCase& damagedCase, std::ostream* out)
{
    *out << damagedCase.name;
}

class DamagedCaseTableTest : public DamagedCaseTest, public ::testing::WithParamInterface<DamagedCase> { };

std::function<QString(DamagedCaseTest&)> CutTo(qint64 length)
{
    return [length](DamagedCaseTest& test) {
        const QString path = test.CaseCopy();
        EXPECT_TRUE(QFile::resize(path, length));
        return path;
    };
}

std::function<QString(DamagedCaseTest&)> PageOverwritten(qint64 page, const QByteArray& bytes)
{
    return [page, bytes](DamagedCaseTest& test) {
        const QString path = test.CaseCopy();
        Overwrite(path, page * PageSize, bytes);
        return path;
    };
}

// The first page of a kind (its type in the engine's page list) that belongs to a table of a fresh empty case.
constexpr int PointerPageType = 4;
constexpr int IndexRootPageType = 6;
qint64 FirstPageOfTable(DamagedCaseTest& test, const QString& path, const char* table, int pageType)
{
    auto database = test.OpenEmptyCase(path);
    return Scalar(*database,
        QStringLiteral("SELECT P.RDB$PAGE_NUMBER FROM RDB$PAGES P JOIN RDB$RELATIONS R ON R.RDB$RELATION_ID = P.RDB$RELATION_ID"
                       " WHERE R.RDB$RELATION_NAME = ? AND P.RDB$PAGE_TYPE = ? AND P.RDB$PAGE_SEQUENCE = 0"),
        { QString::fromLatin1(table), pageType })
        .toLongLong();
}

// Bytes at the offset of the first page of a kind that belongs to a table.
std::function<QString(DamagedCaseTest&)> TablePageOverwritten(
    const char* table, int pageType, qint64 offset, const QByteArray& bytes)
{
    return [table, pageType, offset, bytes](DamagedCaseTest& test) {
        const QString path = test.CasePath();
        const qint64 page = FirstPageOfTable(test, path, table, pageType);
        EXPECT_GT(page, 0);
        Overwrite(path, page * PageSize + offset, bytes);
        return path;
    };
}

// Bytes at the offset of the first page that lists the data pages of a table. The version table is read by every
// opening; the table of roles by the engine as it attaches.
std::function<QString(DamagedCaseTest&)> PointerPageOverwritten(const char* table, qint64 offset, const QByteArray& bytes)
{
    return TablePageOverwritten(table, PointerPageType, offset, bytes);
}

std::function<QString(DamagedCaseTest&)> VersionPointerPageOverwritten(const QByteArray& bytes)
{
    return PointerPageOverwritten("VERSION", 0, bytes);
}

std::function<QString(DamagedCaseTest&)> TextFile(int lines)
{
    return [lines](DamagedCaseTest& test) {
        const QString path = test.CasePath();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        for (int line = 0; line < lines; ++line)
            file.write("Shopping list: milk, bread, eggs.\n");
        return path;
    };
}

// A copy of the empty case changed through the engine, then closed as the program closes a case.
std::function<QString(DamagedCaseTest&)> ChangedCase(const QStringList& statements)
{
    return [statements](DamagedCaseTest& test) {
        const QString path = test.CasePath();
        auto database = test.OpenEmptyCase(path);
        for (const QString& statement : statements)
            Execute(*database, statement);
        return path;
    };
}

// The key type of the first key of the first index of a table, in its index root page: a type that no text
// implementation has.
std::function<QString(DamagedCaseTest&)> IndexKeyTypeUnknown(const char* table)
{
    return [table](DamagedCaseTest& test) {
        const QString path = test.CasePath();
        const qint64 page = FirstPageOfTable(test, path, table, IndexRootPageType);
        EXPECT_GT(page, 0);
        const QByteArray root = ReadAll(path).mid(static_cast<int>(page * PageSize), static_cast<int>(PageSize));
        // The index root page: its count of indexes at 18, then per index (root, transaction, descriptions' offset,
        // keys, flags); each key's description is its field, then its type.
        EXPECT_GT(qFromLittleEndian<quint16>(root.constData() + 18), 0);
        const quint16 descriptions = qFromLittleEndian<quint16>(root.constData() + 20 + 8);
        Overwrite(path, page * PageSize + descriptions + 2, QByteArray::fromRawData("\x55\x55", 2));
        return path;
    };
}

// The engine's first page of the transactions' states, zeroed.
std::function<QString(DamagedCaseTest&)> TransactionPageZeroed()
{
    return [](DamagedCaseTest& test) {
        const QString path = test.CasePath();
        qint64 page = 0;
        {
            auto database = test.OpenEmptyCase(path);
            page = Scalar(*database, QStringLiteral("SELECT MIN(RDB$PAGE_NUMBER) FROM RDB$PAGES WHERE RDB$PAGE_TYPE = 3"))
                       .toLongLong();
        }
        EXPECT_GT(page, 0);
        Overwrite(path, page * PageSize, QByteArray(PageSize, '\0'));
        return path;
    };
}

std::function<QString(DamagedCaseTest&)> ReadOnlyFile(std::function<QString(DamagedCaseTest&)> prepare)
{
    return [prepare](DamagedCaseTest& test) {
        const QString path = prepare(test);
        EXPECT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        return path;
    };
}

std::function<QString(DamagedCaseTest&)> PlainDatabase(const QStringList& statements)
{
    return [statements](DamagedCaseTest& test) {
        const QString path = test.CasePath(QStringLiteral("other.fdb"));
        test.CreatePlainDatabase(path, statements);
        return path;
    };
}

const DamagedCase DamagedCases[] = {
    { "EmptyFile",
        [](DamagedCaseTest& test) {
            const QString path = test.CasePath();
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            return path;
        },
        NotACaseFile },
    { "Folder",
        [](DamagedCaseTest& test) {
            const QString path = test.CasePath(QStringLiteral("folder.kr"));
            EXPECT_TRUE(QDir().mkdir(path));
            return path;
        },
        NotARegularFile },
    { "Missing", [](DamagedCaseTest& test) { return test.CasePath(QStringLiteral("missing.kr")); }, NotARegularFile },
    // A text file renamed to a case's name: shorter than a page, the engine fails to read it as it fails a cut case.
    { "ShortTextFile", TextFile(1), NotACaseFile },
    { "TextFileOfPages", TextFile(2000), NotADatabase },
    { "DatabaseThatIsNoCase", PlainDatabase({}), NotACaseFile },
    // Another program's database, in the engine's read-write mode, is refused without an attach, which would write to
    // it; its file's permissions stay as they are.
    { "DatabaseWithATableOfItsOwn", PlainDatabase({ QStringLiteral("CREATE TABLE T (A INTEGER)") }), NotACaseFile },
    { "ReadOnlyFileOfADatabaseWithATableOfItsOwn", ReadOnlyFile(PlainDatabase({ QStringLiteral("CREATE TABLE T (A INTEGER)") })),
        NotACaseFile },
    { "DatabaseWithAVersionTableOfItsOwn", PlainDatabase({ QStringLiteral("CREATE TABLE \"VERSION\" (A INTEGER)") }),
        NotACaseFile },
    { "VersionWithoutTheCaseColumns",
        ChangedCase({ QStringLiteral("DROP PROCEDURE SET_VERSION"),
            QStringLiteral("ALTER TABLE \"VERSION\" ALTER COLUMN FILE_VERSION TO OTHER_VERSION") }),
        NotACaseFile },
    // A trigger added with the engine's tool, the case then put back at rest.
    { "CaseWithATriggerOfItsOwn",
        [](DamagedCaseTest& test) {
            const QString path = test.CaseCopy();
            RunGfix(path, QStringLiteral("read_write"));
            RunIsql(path, QStringLiteral("CREATE TRIGGER ON_OPEN ON CONNECT AS BEGIN END;\nCOMMIT;\n"));
            RunGfix(path, QStringLiteral("read_only"));
            return path;
        },
        ForeignCode },
    { "ReadOnlyFileOfACaseWithoutItsVersion", ReadOnlyFile(ChangedCase({ QStringLiteral("DELETE FROM \"VERSION\"") })), Damaged },
    { "VersionRecordUnreadable",
        [](DamagedCaseTest& test) {
            const QString path = test.CasePath();
            int relation = 0;
            {
                auto database = test.OpenEmptyCase(path);
                relation = Scalar(
                    *database, QStringLiteral("SELECT RDB$RELATION_ID FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VERSION'"))
                               .toInt();
            }
            EXPECT_GT(DamageRecords(path, relation), 0);
            return path;
        },
        Damaged },
    { "CutWithinTheHeaderPage", CutTo(1000), Damaged },
    { "CutAfterTheHeaderPage", CutTo(PageSize), Damaged },
    { "CutInTheMiddle", CutTo(40 * PageSize + 123), Damaged },
    { "HeaderPageZeroed", PageOverwritten(0, QByteArray(PageSize, '\0')), NotADatabase },
    { "VersionPageZeroed", VersionPointerPageOverwritten(QByteArray(PageSize, '\0')), Damaged },
    { "VersionPageOverwrittenWithNoise", VersionPointerPageOverwritten(NoisePage()), Damaged },
    // A byte zeroed in a pointer page: the version table's count of data pages, and the first data page of the list of
    // tables, which holds the case's tables.
    { "VersionPointerPageCountZeroed", PointerPageOverwritten("VERSION", 24, QByteArray(1, '\0')), Damaged },
    { "TableListPointerPageEntryZeroed", PointerPageOverwritten("RDB$RELATIONS", 32, QByteArray(1, '\0')), Damaged },
    { "IndexRootPageWithAnUnknownKeyType", IndexKeyTypeUnknown("RDB$ROLES"), Damaged },
    // The type of a table's index root page, or its table, changed: the engine reads these index root pages only once
    // the file is read-write (the version's as it collects the version row's garbage, the index segments' as it
    // switches), or only when a view shows the table.
    { "VersionIndexRootPageOfAnotherType", TablePageOverwritten("VERSION", IndexRootPageType, 0, QByteArray(1, '\x5c')),
        Damaged },
    { "IndexSegmentsIndexRootPageOfAnotherType",
        TablePageOverwritten("RDB$INDEX_SEGMENTS", IndexRootPageType, 0, QByteArray(1, '\x5c')), Damaged },
    { "ItemsIndexRootPageOfAnotherType", TablePageOverwritten("KRITEMS", IndexRootPageType, 0, QByteArray(1, '\x5c')), Damaged },
    { "ItemsIndexRootPageOfAnotherTable",
        TablePageOverwritten("KRITEMS", IndexRootPageType, 16, QByteArray::fromRawData("\x1e\x00", 2)), Damaged },
    { "TransactionPageZeroed", TransactionPageZeroed(), Damaged },
    // The engine would stop on its own latch and never return from attaching these.
    { "PointerPageWithAnotherSequence", PointerPageOverwritten("RDB$ROLES", 16, QByteArray::fromRawData("\x04\x00\x00\x00", 4)),
        Damaged },
    { "PointerPageOfAnotherTable", PointerPageOverwritten("VERSION", 26, QByteArray::fromRawData("\x1e\x00", 2)), Damaged },
    { "HeaderPageSizeChanged",
        [](DamagedCaseTest& test) {
            const QString path = test.CaseCopy();
            Overwrite(path, HeaderPageSizeOffset, QByteArray::fromRawData("\x00\x10", 2)); // 4096, little-endian
            return path;
        },
        Damaged },
    { "NoReadPermission",
        [](DamagedCaseTest& test) {
            const QString path = test.CaseCopy();
            EXPECT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions {}));
            return path;
        },
        NoPermission, true },
    { "HeldOpenByAnotherProcess",
        [](DamagedCaseTest& test) {
            const QString path = test.CaseCopy();
            test.HoldOpenInAnotherProcess(path);
            return path;
        },
        InUse },
};

// Opens the case; withoutRoot drops root's effective user for the call, so that a missing permission refuses the
// case as it refuses the examiner. The open looks at the file on a pool thread: the user changes for every thread.
bool OpenCase(MVC_Model& model, const QString& path, bool withoutRoot)
{
    const bool root = withoutRoot && ::geteuid() == 0;
    if (root) {
        EXPECT_EQ(::seteuid(65534), 0);
    }
    const bool opened = model.OpenCase(path);
    if (root) {
        EXPECT_EQ(::seteuid(0), 0);
    }
    return opened;
}

TEST_P(DamagedCaseTableTest, IsRefusedWithItsMessageAndLeftAsItWas)
{
    const DamagedCase& row = GetParam();
    const QString path = row.prepare(*this);
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray before = ReadAll(path);
    const QFile::Permissions permissions = QFile::permissions(path);
    FakeMainWindow window;
    auto model = std::make_unique<MVC_Model>(&window);
    BoxAnswers boxes;

    EXPECT_FALSE(OpenCase(*model, path, row.withoutRoot));

    ASSERT_EQ(boxes.Shown().size(), 1u);
    const ShownBox& box = boxes.Shown()[0];
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    if (row.refusal == NotADatabase) {
        EXPECT_EQ(box.title, QStringLiteral("Error"));
        EXPECT_EQ(box.text, QStringLiteral(" The \"%1\" file is not valid.").arg(path));
    } else {
        EXPECT_EQ(box.title, QStringLiteral("Model.Error.ErrorOpenningCase.Title"));
        EXPECT_EQ(box.text, QString::fromLatin1(row.refusal));
    }
    ASSERT_NE(model->GetDatabaseModel(), nullptr);
    EXPECT_FALSE(model->GetDatabaseModel()->IsOpen());
    // Whatever the model still holds of the file goes with it. The file, its engine mode in its header page included,
    // and its permissions are as they were.
    model.reset();
    EXPECT_TRUE(ReadAll(path) == before) << "the refused file was written to";
    EXPECT_EQ(QFile::permissions(path), permissions);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedCaseTableTest, ::testing::ValuesIn(DamagedCases),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// A case that cannot be made writable is refused before the engine is asked, with the cause named: opening a case
// writes to it. On a read-only file system (a write-protected drive), and as a read-only file of another user's, which
// the examiner may not make writable.
TEST_F(DamagedCaseTest, CaseThatCannotBeMadeWritableIsRefusedAsOnReadOnlyMedia)
{
    if (MayBeRefusedPrivileges())
        GTEST_SKIP() << "mounting a file system and dropping root's file rights need root";
    const struct {
        const char* name;
        bool readOnlyMount;
    } rows[] = { { "on a read-only file system", true }, { "a read-only file of another user", false } };
    // The other user reaches the file; only its mode keeps it read-only. The test's temporary folder may be closed to
    // other users, so the file lies in one of /tmp.
    const QTemporaryDir reachable(QStringLiteral("/tmp/vkr-damaged-case-XXXXXX"));
    ASSERT_TRUE(reachable.isValid());
    ASSERT_TRUE(QFile::setPermissions(
        reachable.path(), QFile::permissions(reachable.path()) | QFileDevice::ExeGroup | QFileDevice::ExeOther));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SmallFileSystem disk(reachable.filePath(QStringLiteral("disk-%1").arg(row.readOnlyMount)), 256 * 1024);
        ASSERT_FALSE(disk.Path().isEmpty()) << disk.Error().toStdString();
        const QString path = disk.Path() + QStringLiteral("/case.kr");
        ASSERT_TRUE(CopyEmptyCase(path));
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        if (row.readOnlyMount) {
            ASSERT_TRUE(disk.MakeReadOnly());
        }
        const QByteArray before = ReadAll(path);
        FakeMainWindow window;
        MVC_Model model(&window);
        BoxAnswers boxes;

        EXPECT_FALSE(OpenCase(model, path, !row.readOnlyMount));

        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].icon, QMessageBox::Critical);
        EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Model.Error.ErrorOpenningCase.Title"));
        EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Model.Error.CaseOnReadOnlyMedia.Text"));
        EXPECT_TRUE(LogHas("The case is on read-only media, or its file is read-only"));
        EXPECT_FALSE(model.GetDatabaseModel()->IsOpen());
        EXPECT_EQ(ReadAll(path), before);
    }
}

// A case of a schema newer than this program knows is refused with a message of its own, before anything in it
// changes: an older program would write rows the newer schema does not expect.
TEST_F(DamagedCaseTest, CaseOfANewerSchemaIsRefusedAndKeepsItsVersion)
{
    const QString path = CasePath();
    {
        auto database = OpenEmptyCase(path);
        Execute(*database, QStringLiteral("UPDATE \"VERSION\" SET FILE_VERSION = '9.0.0.0'"));
    }
    FakeMainWindow window;
    MVC_Model model(&window);
    BoxAnswers boxes;

    EXPECT_FALSE(model.OpenCase(path));

    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Model.Error.NewerCase.Title"));
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Model.Error.NewerCase.Text"));
    EXPECT_FALSE(model.GetDatabaseModel()->IsOpen());
    Model::DatabaseModel database(nullptr);
    ASSERT_TRUE(database.Open(path, 9));
    EXPECT_EQ(database.GetVersion().first, QStringLiteral("9.0.0.0"));
}

// A read-write database is read from a copy in the temporary folder before anything writes to it. Where that folder
// has no room for the copy, the box names the folder and the room the copy needs, and the file is left as it was.
TEST_F(DamagedCaseTest, ReadWriteDatabaseWithoutRoomForItsCopyIsRefusedNamingTheRoomItNeeds)
{
    QTranslator english;
    ASSERT_TRUE(english.load(Resources::TranslationPath(Resources::EditionVKR)));
    QCoreApplication::installTranslator(&english);
    const auto uninstall = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
    const QString opened = CaseCopy();
    const QString path = CasePath(QStringLiteral("altered.fdb"));
    CreatePlainDatabase(path, { QStringLiteral("CREATE TABLE T (A INTEGER)"), QStringLiteral("ALTER TABLE T ADD B INTEGER") });
    ASSERT_FALSE(HasFatalFailure());
    const QByteArray before = ReadAll(path);
    const QFile::Permissions permissions = QFile::permissions(path);
    FakeMainWindow window;
    MVC_Model model(&window);
    BoxAnswers boxes;
    ASSERT_TRUE(model.OpenCase(opened));
    model.GetDatabaseModel()->LifeCycle().SetRoomCheck([](const QString&) { return std::optional<qint64>(0); });

    EXPECT_FALSE(model.OpenCase(path));

    ASSERT_EQ(boxes.Shown().size(), 1u);
    const ShownBox& box = boxes.Shown()[0];
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.title, QStringLiteral("Error Opening Case"));
    const QString needed = QLocale().formattedDataSize(before.size() + Model::CaseReadCopy::Margin);
    EXPECT_TRUE(box.text.contains(QStringLiteral("the temporary folder %1 has no room for that copy: it needs %2 free")
                                      .arg(QString::fromStdString(Platform::TemporaryFolder()), needed)))
        << box.text.toStdString();
    EXPECT_FALSE(model.GetDatabaseModel()->IsOpen());
    EXPECT_TRUE(ReadAll(path) == before) << "the refused file was written to";
    EXPECT_EQ(QFile::permissions(path), permissions);
}

} // namespace
