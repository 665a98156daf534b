// The user's private folders (the instance lock, the links, the engine's lock files, the log's fallback): one rule
// for all, against what another user may have put at their names. "Another user" is an owner that root gives a
// fixture; those rows skip without root.
#include "platform/io/PrivateFolder.h"
#include "platform/io/UserFolders.h"
#include "tests/support/Privileges.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

using Platform::FolderEntries;

// No account needs to exist for a file to belong to it.
constexpr uid_t AnotherUser = 65534;
const char* const Name = "vkr-probe";
const QByteArray VictimText = "the examiner's notes\n";

void MakeFolder(const std::string& path, mode_t mode = 0700)
{
    ASSERT_EQ(::mkdir(path.c_str(), mode), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

void MakeFile(const std::string& path, const QByteArray& text = {})
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    file.write(text);
}

void GiveToAnotherUser(const std::string& path)
{
    ASSERT_EQ(::lchown(path.c_str(), AnotherUser, AnotherUser), 0) << path;
}

// What a folder tree holds, entry by entry: enough to see that nothing already there was changed.
using Entries = std::map<std::string, std::tuple<mode_t, uid_t, ino_t, off_t>>;

Entries Snapshot(const std::string& folder)
{
    Entries entries;
    QDir listing(QString::fromStdString(folder));
    for (const QFileInfo& entry : listing.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const std::string path = QFile::encodeName(entry.filePath()).toStdString();
        struct stat status { };
        if (::lstat(path.c_str(), &status) != 0)
            continue;
        // A folder's size counts its entries on some file systems.
        entries[path] = { status.st_mode, status.st_uid, status.st_ino, S_ISDIR(status.st_mode) ? 0 : status.st_size };
        if (S_ISDIR(status.st_mode))
            entries.merge(Snapshot(path));
    }
    return entries;
}

// Where a situation puts things: the name in the temporary folder, the runtime folder, and a place elsewhere.
struct Places {
    std::string base;
    std::string runtime;
    std::string victim; // a file of this user's elsewhere
    std::string elsewhere; // a folder's place elsewhere
    std::string Numbered(int number) const { return base + "-" + std::to_string(number); }
};

class PrivateFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* variable : { "TMPDIR", "XDG_RUNTIME_DIR" }) {
            const char* value = std::getenv(variable);
            saved_[variable] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override
    {
        for (const auto& [variable, value] : saved_)
            value ? ::setenv(variable.c_str(), value->c_str(), 1) : ::unsetenv(variable.c_str());
    }

    Places MakePlaces() const
    {
        return { temporary_.FileUtf8(QString::fromLatin1(Name)) + "-" + std::to_string(::geteuid()),
            temporary_.FileUtf8(QStringLiteral("run")), elsewhere_.FileUtf8(QStringLiteral("victim.txt")),
            elsewhere_.FileUtf8(QStringLiteral("folder")) };
    }

    TempFolder temporary_;
    TempFolder elsewhere_;
    std::map<std::string, std::optional<std::string>> saved_;
};

struct Situation {
    const char* name;
    bool needsRoot; // something belongs to another user
    FolderEntries entries;
    std::function<void(const Places&)> prepare;
    // "base", "base-1", "fresh" (a folder of mkdtemp's beside them) or "runtime" (the name in the runtime folder).
    const char* chosen;
};

class PrivateSessionFolderTest : public PrivateFolderTest, public ::testing::WithParamInterface<Situation> { };

void PrintTo(const Situation& situation, std::ostream* out)
{
    *out << situation.name;
}

// A private folder of this user's at the base name with a link in it: made by the user, or planted by another.
void FolderWithLink(const Places& test, bool plantedByAnother)
{
    MakeFolder(test.base);
    const std::string link = test.base + "/fb12_trace";
    ASSERT_EQ(::symlink(test.victim.c_str(), link.c_str()), 0);
    if (plantedByAnother)
        GiveToAnotherUser(link);
}

void EveryNameTaken(const Places& test)
{
    for (int number = 0; number <= 100; ++number) {
        const std::string path = number == 0 ? test.base : test.Numbered(number);
        MakeFile(path);
        GiveToAnotherUser(path);
    }
}

void RuntimeFolder(const Places& test, mode_t mode, bool anotherUsers)
{
    MakeFolder(test.runtime, mode);
    if (anotherUsers)
        GiveToAnotherUser(test.runtime);
    ::setenv("XDG_RUNTIME_DIR", test.runtime.c_str(), 1);
}

TEST_P(PrivateSessionFolderTest, UsesOnlyAFolderThatIsAlreadyPrivateAndChangesNothingElse)
{
    const Situation& situation = GetParam();
    if (situation.needsRoot && MayBeRefusedPrivileges())
        GTEST_SKIP() << "giving a file to another user needs root";
    ::setenv("TMPDIR", temporary_.Path().toUtf8().constData(), 1);
    ::unsetenv("XDG_RUNTIME_DIR");
    const Places places = MakePlaces();
    MakeFile(places.victim, VictimText);
    situation.prepare(places);
    const Entries before = Snapshot(temporary_.Path().toStdString());
    const Entries elsewhereBefore = Snapshot(elsewhere_.Path().toStdString());

    const Platform::PrivateFolder found = Platform::PrivateSessionFolder(Name, situation.entries);

    const std::string chosen = situation.chosen;
    if (chosen == "fresh") {
        const QRegularExpression fresh(
            "^" + QRegularExpression::escape(QString::fromStdString(places.base)) + "-[A-Za-z0-9]{6}$");
        EXPECT_TRUE(fresh.match(QString::fromStdString(found.path)).hasMatch()) << found.path;
    } else {
        const std::map<std::string, std::string> expected
            = { { "base", places.base }, { "base-1", places.Numbered(1) }, { "runtime", places.runtime + "/" + Name } };
        EXPECT_EQ(found.path, expected.at(chosen));
    }
    EXPECT_EQ(found.namesTaken, chosen == "base-1" || chosen == "fresh");
    EXPECT_TRUE(Platform::IsPrivateFolderOfThisUser(found.path, situation.entries)) << found.path;
    // Whatever was there is as it was; the chosen folder is the one thing added.
    Entries after = Snapshot(temporary_.Path().toStdString());
    after.erase(found.path);
    Entries expectedAfter = before;
    expectedAfter.erase(found.path);
    EXPECT_EQ(after, expectedAfter);
    EXPECT_EQ(Snapshot(elsewhere_.Path().toStdString()), elsewhereBefore);
    QFile victim(QString::fromStdString(places.victim));
    ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
    EXPECT_EQ(victim.readAll(), VictimText);
    // The next start finds the same folder.
    EXPECT_EQ(Platform::PrivateSessionFolder(Name, situation.entries).path, found.path);
}

const Situation Situations[] = {
    { "nothing there yet", false, FolderEntries::NoLinks, [](const Places&) {}, "base" },
    { "this user's private folder with its files", false, FolderEntries::NoLinks,
        [](const Places& test) {
            MakeFolder(test.base);
            MakeFile(test.base + "/fb_init");
        },
        "base" },
    { "a folder of another user's", true, FolderEntries::NoLinks,
        [](const Places& test) {
            MakeFolder(test.base);
            GiveToAnotherUser(test.base);
        },
        "base-1" },
    { "a link to a private folder of this user's", false, FolderEntries::NoLinks,
        [](const Places& test) {
            MakeFolder(test.elsewhere);
            ASSERT_EQ(::symlink(test.elsewhere.c_str(), test.base.c_str()), 0);
        },
        "base-1" },
    { "a file", false, FolderEntries::NoLinks, [](const Places& test) { MakeFile(test.base); }, "base-1" },
    { "this user's folder open to others", false, FolderEntries::NoLinks, [](const Places& test) { MakeFolder(test.base, 0777); },
        "base-1" },
    { "this user's folder that others may read", false, FolderEntries::NoLinks,
        [](const Places& test) { MakeFolder(test.base, 0755); }, "base-1" },
    { "a link that another user planted in this user's folder", true, FolderEntries::OwnLinks,
        [](const Places& test) { FolderWithLink(test, true); }, "base-1" },
    { "a link where the engine writes", false, FolderEntries::NoLinks, [](const Places& test) { FolderWithLink(test, false); },
        "base-1" },
    { "the user's own link where the program makes links", false, FolderEntries::OwnLinks,
        [](const Places& test) { FolderWithLink(test, false); }, "base" },
    { "a file of another user's in this user's folder", true, FolderEntries::NoLinks,
        [](const Places& test) {
            MakeFolder(test.base);
            MakeFile(test.base + "/fb_init");
            GiveToAnotherUser(test.base + "/fb_init");
        },
        "base-1" },
    { "a second name of a file elsewhere", false, FolderEntries::NoLinks,
        [](const Places& test) {
            MakeFolder(test.base);
            ASSERT_EQ(::link(test.victim.c_str(), (test.base + "/fb12_trace").c_str()), 0);
        },
        "base-1" },
    { "every name another user's", true, FolderEntries::NoLinks, EveryNameTaken, "fresh" },
    { "every name another user's, and a folder of another user's named as a fresh one", true, FolderEntries::NoLinks,
        [](const Places& test) {
            EveryNameTaken(test);
            MakeFolder(test.base + "-AAAAAA");
            GiveToAnotherUser(test.base + "-AAAAAA");
        },
        "fresh" },
    { "a private runtime folder", false, FolderEntries::NoLinks, [](const Places& test) { RuntimeFolder(test, 0700, false); },
        "runtime" },
    { "a runtime folder of another user's", true, FolderEntries::NoLinks,
        [](const Places& test) { RuntimeFolder(test, 0700, true); }, "base" },
    { "a runtime folder open to others", false, FolderEntries::NoLinks,
        [](const Places& test) { RuntimeFolder(test, 0755, false); }, "base" },
    { "a runtime folder that is a link", false, FolderEntries::NoLinks,
        [](const Places& test) {
            MakeFolder(test.elsewhere);
            ASSERT_EQ(::symlink(test.elsewhere.c_str(), test.runtime.c_str()), 0);
            ::setenv("XDG_RUNTIME_DIR", test.runtime.c_str(), 1);
        },
        "base" },
    { "a runtime folder that is gone", false, FolderEntries::NoLinks,
        [](const Places& test) { ::setenv("XDG_RUNTIME_DIR", test.runtime.c_str(), 1); }, "base" },
};

INSTANTIATE_TEST_SUITE_P(Situations, PrivateSessionFolderTest, ::testing::ValuesIn(Situations));

// Where no folder can be made at all, the answer tells whether other users hold the names, which the examiner can
// avoid, from a place where nothing can be made.
TEST_F(PrivateFolderTest, WhereNothingCanBeMadeTheAnswerSaysWhetherOtherUsersHoldTheNames)
{
    if (MayBeRefusedPrivileges())
        GTEST_SKIP() << "mounting a read-only file system needs root";
    for (const bool taken : { true, false }) {
        SCOPED_TRACE(taken ? "every name taken" : "no name taken");
        SmallFileSystem disk(temporary_.File(QStringLiteral("disk-%1").arg(taken)), 1024);
        ASSERT_FALSE(disk.Path().isEmpty()) << disk.Error().toStdString();
        const std::string base = QFile::encodeName(disk.Path()).toStdString() + "/" + Name;
        for (int number = 0; taken && number <= 100; ++number)
            MakeFolder(number == 0 ? base : base + "-" + std::to_string(number), 0777);
        ASSERT_TRUE(disk.MakeReadOnly());

        const Platform::PrivateFolder found = Platform::PrivateFolderAt(base, FolderEntries::NoLinks);

        EXPECT_EQ(found.path, "");
        EXPECT_EQ(found.namesTaken, taken);
    }
}

// Every folder that the program makes on the way is private, whatever the umask; a folder that exists keeps its mode.
TEST_F(PrivateFolderTest, EveryFolderMadeOnTheWayToTheProgramsOwnIsPrivateWhateverTheUmask)
{
    int number = 0;
    for (const mode_t mask : TestedUmasks) {
        SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << mask);
        const std::string home = temporary_.FileUtf8(QStringLiteral("home-%1").arg(++number));
        const std::string documents = home + "/Documents";
        const ScopedUmask umask(mask);
        const std::string made = Platform::MakeOwnFolder(documents, "VelmoraKR/Cases");
        EXPECT_EQ(made, documents + "/VelmoraKR/Cases");
        for (const std::string& folder : { home, documents, documents + "/VelmoraKR", made })
            EXPECT_EQ(PermissionsOf(folder), 0700) << folder;
        ASSERT_EQ(::chmod(made.c_str(), 0750), 0);
        EXPECT_EQ(Platform::MakeOwnFolder(documents, "VelmoraKR/Cases"), made);
        EXPECT_EQ(PermissionsOf(made), 0750);
    }
}

} // namespace
