#include "tests/mvc/start/StandinCase.h"

#include "model/DatabaseModel.h"
#include "model/bookmark/StoredBookmark.h"
#include "platform/io/FileIdentity.h"
#include "platform/utils/ModuleFolder.h"
#include "platform/utils/Utf8Locale.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/acquisition/support/CaseValidation.h"
#include "tests/acquisition/support/StandinCaseFixture.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <clocale>
#include <cstdio>
#include <exception>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Bookmarks the first row of the first grid, as the examiner does from a grid's context menu.
void BookmarkAGridRow(Model::DatabaseModel& database)
{
    QSqlQuery row = Execute(database,
        QStringLiteral("SELECT FIRST 1 G.ID_KRITEM, C.ID_ROW, C.ID FROM CELLS C JOIN \"ROWS\" R ON R.ID = C.ID_ROW "
                       "JOIN GRIDS G ON G.ID = R.ID_GRID ORDER BY G.ID, R.SEQUENCE_NUMBER, C.ID"));
    ASSERT_TRUE(row.next()) << "the case holds no grid row";
    Model::StoredBookmark bookmark;
    bookmark.name = QStringLiteral("Kept");
    bookmark.itemId = row.value(0).toInt();
    bookmark.rowId = row.value(1).toInt();
    bookmark.cellId = row.value(2).toInt();
    database.Transactions().RunInTransaction([&database, &bookmark] { database.AddBookmarkItem(bookmark); }, "test");
}

// A sealed case that the SIM-card reader's stand-in plug-in filled, as an acquisition leaves it; with a bookmark
// that the examiner added afterwards when asked.
class StandinCaseWriter : public StandinCaseFixture {
public:
    void TestBody() override { }

    // With a scenario file, the plug-in plays that instead of its default scenario.
    bool Write(const QString& path, bool bookmarked, const QString& scenarioFile = QString())
    {
        SetUp();
        if (!ChildCheckHasFailedFatally()) {
            view_.AnswerPin(QStringLiteral("1234"));
            const PluginManager::Status status
                = Acquire(scenarioFile.isEmpty() ? DefaultDevice(PluginManager::PluginIdSimCardReader)
                                                 : SimulatedDevice(PluginManager::PluginIdSimCardReader, scenarioFile));
            EXPECT_EQ(status.code, PluginManager::StatusCode::Successful)
                << QString::fromStdU16String(status.GetError()).toStdString();
            EXPECT_EQ(SealAndValidate(), QStringList { "good" });
            if (bookmarked)
                BookmarkAGridRow(*database_);
            database_.reset();
            EXPECT_TRUE(QFile::copy(CasePath(), path));
        }
        TearDown();
        return !ChildCheckHasFailed();
    }
};

bool CaseAtRestAndGood(const QString& path)
{
    const QByteArray name = path.toUtf8();
    if (ReadOnlyFlag(path) != 1) {
        std::fprintf(stderr, "%s was left writable.\n", name.constData());
        return false;
    }
    Model::DatabaseModel database(nullptr);
    if (!database.Open(path, 9)) {
        std::fprintf(stderr, "%s does not open again.\n", name.constData());
        return false;
    }
    const QStringList outcomes = ValidateCase(database);
    database.Close();
    if (outcomes == QStringList { QStringLiteral("good") })
        return true;
    std::fprintf(stderr, "%s validates as: %s\n", name.constData(), outcomes.join(QStringLiteral(", ")).toUtf8().constData());
    return false;
}

// In a child of the test, as the program sets the process up before it opens a case: the loader library with the
// plug-ins beside the binary. Whether the loader started.
bool SetUpAsTheProgram()
{
    std::setlocale(LC_ALL, "");
    Platform::UseUtf8Codeset();
    TestApplication();
    const QString folder = QString::fromStdString(Utilities::Common::GetModuleFolder());
    Loader::Instance()->SetLibraryFolder(folder);
    const QString plugins = folder + QStringLiteral("/plugins");
    if (Loader::Instance()->InitializeLoader(1, 0, 0, 1, plugins.toStdU16String().c_str(), 0) != 0) {
        std::fprintf(stderr, "The loader did not start.\n");
        return false;
    }
    return true;
}

// In a child of the test, whose result says nothing of the child's own: the answers count, not the test's failures.
// The case validator runs over the loader library with the plug-ins beside the binary, as the program has it.
bool CasesAtRestAndGood(const QStringList& paths)
{
    if (!SetUpAsTheProgram())
        return false;
    bool good = true;
    for (const QString& path : paths)
        good = CaseAtRestAndGood(path) && good;
    return good;
}

} // namespace

bool AtRestAndGood(const QStringList& paths)
{
    return InChild([&paths] { return CasesAtRestAndGood(paths) ? 0 : 1; }) == 0;
}

bool ChangeCase(const QString& path, const std::function<void(Model::DatabaseModel&)>& change)
{
    return InChild([&] {
        if (!SetUpAsTheProgram())
            return 1;
        Model::DatabaseModel database(nullptr);
        if (!database.Open(path, 9)) {
            std::fprintf(stderr, "%s does not open.\n", path.toUtf8().constData());
            return 1;
        }
        try {
            change(database);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "The change of %s failed: %s\n", path.toUtf8().constData(), error.what());
            database.Close();
            return 1;
        }
        database.Close();
        return ReadOnlyFlag(path) == 1 ? 0 : 1;
    }) == 0;
}

bool WriteStandinCase(const QString& path, bool bookmarked, const QString& scenarioFile)
{
    return InChild([&] {
        StandinCaseWriter writer;
        return writer.Write(path, bookmarked, scenarioFile) ? 0 : 1;
    }) == 0;
}

int InChild(const std::function<int()>& work)
{
    const pid_t child = ForkChild();
    if (child == 0)
        LeaveChild(work());
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HasLinkTo(const QString& folder, const QString& file)
{
    const std::optional<Platform::FileIdentity> target = Platform::IdentityOfPath(QFile::encodeName(file).toStdString());
    if (!target)
        return false;
    const QDir links(folder);
    for (const QString& name : links.entryList(QDir::Files | QDir::System)) {
        if (Platform::IdentityOfPath(QFile::encodeName(links.filePath(name)).toStdString()) == target)
            return true;
    }
    return false;
}

void ExpectClosedAtRest(const TempFolder& cases, const QString& casePath)
{
    // The engine's flag is read through a second name of the same file that the engine takes without a link.
    const QString plainName = cases.File(QStringLiteral("plain.kr"));
    ASSERT_EQ(::link(QFile::encodeName(casePath).constData(), QFile::encodeName(plainName).constData()), 0);
    EXPECT_EQ(InChild([&plainName] { return ReadOnlyFlag(plainName); }), 1) << "the case was left writable";
    // The program's links folder, beside the executable: this test's own.
    const QDir links(
        QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).dir().filePath(QStringLiteral("links")));
    ASSERT_TRUE(links.exists()) << links.path().toStdString();
    EXPECT_FALSE(HasLinkTo(links.path(), casePath)) << "a link to the case stayed";
}
