/*
 * Checks the program's persistent options through two views of one store: the Settings accessors,
 * and a plain QSettings that reads or plants raw keys behind them. The fixture clears that store
 * around each of its tests and points the default cases folder at a temporary parent, so the first
 * getter called meets a first run. Several getters also write, since reading a log switch or the
 * cases folder stores the default, so the order of reads and checks matters here. One test works
 * without the fixture because it examines the scopes that the fixture itself installs.
 */
#include "platform/settings/Settings.h"
#include "platform/utils/ModuleFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <functional>
#include <vector>

#include <sys/stat.h>

namespace {

// Every test starts from an empty store, as on a first run, and makes the default cases folder in a folder of
// its own instead of beside the executable, which every test binary shares.
class SettingsTest : public ::testing::Test {
protected:
    // The store outlives the process, so it is cleared before the test as well as after: a run
    // that was cut short may have left values behind.
    void SetUp() override { QSettings().clear(); }
    void TearDown() override { QSettings().clear(); }

    QString DefaultCasesFolder() const { return casesParent_.File("Cases"); }

    TempFolder casesParent_;
    // Must stay declared after casesParent_: its initializer takes that folder's path, and as
    // members are destroyed in reverse order, the scope ends while the folder still exists.
    Settings::ScopedDefaultCasesParent defaultParent_ { casesParent_.Path() };
};

// One boolean option as its raw store key with its accessors, so that a single loop can compare
// what Settings says with what the store holds.
struct BoolOption {
    const char* key;
    std::function<bool(Settings&)> get;
    std::function<void(Settings&, bool)> set;
};

const std::vector<BoolOption>& BoolOptions()
{
    static const std::vector<BoolOption> options = {
        { "PLUGIN_LOGS", &Settings::GetPluginLogs, &Settings::SetPluginLogs },
        { "SERIAL_LOGS", &Settings::GetSerialLogs, &Settings::SetSerialLogs },
        { "SHOW_MESSAGE_OPEN_CASE_STATE", &Settings::GetShowMessageOpenCase, &Settings::SetShowMessageOpenCase },
        { "SHOW_NEED_UPDATE_STATE", &Settings::GetShowNeedUpdate, &Settings::SetShowNeedUpdate },
        { "SHOW_MESSAGE_CHANGE_CASE_FOLDER_STATE", &Settings::GetShowMessageChangeCaseFolder,
            &Settings::SetShowMessageChangeCaseFolder },
    };
    return options;
}

} // namespace

TEST_F(SettingsTest, FirstRunGivesTrueFlagsAndEmptyTexts)
{
    // The flags come out true although no key exists yet, so true is the getters' default and not
    // a stored value.
    Settings settings;
    for (const BoolOption& option : BoolOptions())
        EXPECT_TRUE(option.get(settings)) << option.key;
    // The stored folder is read without making a default, unlike GetCasesFolder, so it is still
    // empty here.
    EXPECT_TRUE(settings.GetStoredCasesFolder().isEmpty());
    EXPECT_TRUE(settings.GetLastOpenDir().isEmpty());
    EXPECT_TRUE(settings.GetLastSaveDir().isEmpty());
    EXPECT_TRUE(settings.GetOpenDialogState().isEmpty());
    EXPECT_TRUE(settings.GetSaveDialogState().isEmpty());
}

TEST_F(SettingsTest, LogSwitchesAreWrittenBackWhenRead)
{
    Settings settings;
    // Has to come before the getter, because the read itself creates the key.
    EXPECT_FALSE(QSettings().contains("PLUGIN_LOGS"));
    EXPECT_TRUE(settings.GetPluginLogs());
    EXPECT_TRUE(settings.GetSerialLogs());
    EXPECT_EQ(QSettings().value("PLUGIN_LOGS"), QVariant(true));
    EXPECT_EQ(QSettings().value("SERIAL_LOGS"), QVariant(true));

    // A value stored by another record is what the getter returns and keeps.
    QSettings().setValue("SERIAL_LOGS", false);
    EXPECT_FALSE(settings.GetSerialLogs());
    EXPECT_EQ(QSettings().value("SERIAL_LOGS").toBool(), false);
}

TEST_F(SettingsTest, BooleanOptionsRoundTripThroughTheStore)
{
    for (const BoolOption& option : BoolOptions()) {
        Settings writer;
        option.set(writer, false);
        EXPECT_EQ(QSettings().value(option.key).toBool(), false) << option.key;
        // The reader gives false first and true after the writer's second change, so a Settings
        // object may not keep an earlier answer to itself.
        Settings reader;
        EXPECT_FALSE(option.get(reader)) << option.key;
        option.set(writer, true);
        EXPECT_TRUE(option.get(reader)) << option.key;
    }
}

TEST_F(SettingsTest, DefaultCasesFolderIsCreatedAndStored)
{
    // The folder has to be absent first, or the check after GetCasesFolder would not show that the
    // call made it.
    ASSERT_FALSE(QFileInfo::exists(DefaultCasesFolder()));
    Settings settings;
    EXPECT_EQ(settings.GetCasesFolder(), DefaultCasesFolder());
    EXPECT_TRUE(QFileInfo(DefaultCasesFolder()).isDir());
    EXPECT_EQ(settings.GetStoredCasesFolder(), DefaultCasesFolder());

    settings.SetCasesFolder("/somewhere/else");
    // An empty path means back to the default: it replaces /somewhere/else in the store with the
    // default folder's path instead of storing an empty text.
    settings.SetCasesFolder(QString());
    EXPECT_EQ(QSettings().value("CASES_FOLDER").toString(), DefaultCasesFolder());
}

// A plain TEST, since the fixture's own scope would hide the folder beside the executable. No
// SetUp clears the store here, so the test removes the one key it depends on.
TEST(SettingsDefaultFolderTest, LiesBesideTheExecutableOutsideATestsScopes)
{
    const QString besideExecutable = QString::fromStdString(Utilities::Common::GetModuleFolder()) + "/Cases";
    EXPECT_EQ(Settings::DefaultCasesFolder(), besideExecutable);
    TempFolder outer;
    TempFolder inner;
    QSettings().remove("CASES_FOLDER");
    {
        Settings::ScopedDefaultCasesParent outerScope(outer.Path());
        // Setting an empty folder stores the default of the innermost scope: outer's Cases here,
        // inner's Cases in the nested block. When the nested scope ends, the store must name
        // outer's again, and after the outer one the key must be gone, as it was before.
        Settings().SetCasesFolder(QString());
        {
            Settings::ScopedDefaultCasesParent innerScope(inner.Path());
            EXPECT_EQ(Settings::DefaultCasesFolder(), inner.File("Cases"));
            Settings().SetCasesFolder(QString());
            EXPECT_EQ(Settings().GetStoredCasesFolder(), inner.File("Cases"));
        }
        EXPECT_EQ(Settings::DefaultCasesFolder(), outer.File("Cases"));
        // A default stored inside a scope does not outlive it: a later reader would make that folder again.
        EXPECT_EQ(Settings().GetStoredCasesFolder(), outer.File("Cases"));
    }
    EXPECT_EQ(Settings::DefaultCasesFolder(), besideExecutable);
    EXPECT_FALSE(QSettings().contains("CASES_FOLDER"));
}

TEST_F(SettingsTest, StoredCasesFolderIsReturnedUncheckedAndNotCreated)
{
    // The process id keeps the name apart from those of other test processes running at the same
    // time.
    const QString missing = QDir::tempPath() + "/vkr-settings-missing-" + QString::number(QCoreApplication::applicationPid());
    QSettings().setValue("CASES_FOLDER", missing);
    Settings settings;
    EXPECT_EQ(settings.GetCasesFolder(), missing);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(SettingsTest, DialogStatesAndFoldersAreStoredUnchanged)
{
    // The length is given because the first byte is zero, at which a length-less constructor would
    // stop and make an empty array. The ten bytes are the nine written ones and the literal's own
    // terminator.
    const QByteArray state("\x00\xff\x01state\x00", 10);
    Settings settings;
    settings.SetOpenDialogState(state);
    settings.SetSaveDialogState(state.left(3));
    settings.SetLastOpenDir(QString::fromUtf8("/cases/Дело 1"));
    settings.SetLastSaveDir("/exports");

    // A second, const object reads the values back, so they must have come through the store, and
    // these getters must work without changing the object.
    const Settings reader;
    EXPECT_EQ(reader.GetOpenDialogState(), state);
    EXPECT_EQ(reader.GetSaveDialogState(), state.left(3));
    EXPECT_EQ(reader.GetLastOpenDir(), QString::fromUtf8("/cases/Дело 1"));
    EXPECT_EQ(reader.GetLastSaveDir(), "/exports");
}

// Every write of the store replaces its file and syncs it to disk, which holds the window on a busy disk: reading a
// setting, which writes back what it read, or setting the value it holds leaves the file as it is; a change reaches it.
TEST_F(SettingsTest, TheStoreFileIsWrittenOnlyForAChange)
{
    const QByteArray state("\x00\xff\x01state\x00", 10);
    // For each access, same must leave the file alone and change must replace it.
    struct Access {
        const char* name;
        std::function<void(Settings&)> same;
        std::function<void(Settings&)> change;
    };
    const std::vector<Access> accesses = {
        { "the cases folder read", [](Settings& s) { s.GetCasesFolder(); },
            [](Settings& s) { s.SetCasesFolder("/cases/elsewhere"); } },
        { "a log switch read", [](Settings& s) { s.GetPluginLogs(); }, [](Settings& s) { s.SetPluginLogs(false); } },
        { "a switch set as it is", [](Settings& s) { s.SetShowNeedUpdate(s.GetShowNeedUpdate()); },
            [](Settings& s) { s.SetShowNeedUpdate(!s.GetShowNeedUpdate()); } },
        { "a folder set as it is", [](Settings& s) { s.SetLastSaveDir("/exports"); },
            [](Settings& s) { s.SetLastSaveDir("/exports/2"); } },
        { "a dialog state set as it is", [&state](Settings& s) { s.SetOpenDialogState(state); },
            [&state](Settings& s) { s.SetOpenDialogState(state.left(4)); } },
    };
    // Gives each same step below a value to find already stored. Without this, the first read or
    // set would itself be a change and write the file.
    Settings settings;
    settings.GetCasesFolder();
    settings.GetPluginLogs();
    settings.SetShowNeedUpdate(true);
    settings.SetLastSaveDir("/exports");
    settings.SetOpenDialogState(state);
    // A write puts a new file in the old one's place, made while the old one still is: its inode tells them apart
    // whatever the clock's grain (a second write may bring the first inode back).
    const QByteArray file = QFile::encodeName(QSettings().fileName());
    // Gives 0 when the file cannot be examined; the ASSERT_NE below stops the test then, as two
    // failed calls would otherwise compare as equal.
    const auto inode = [&file]() -> ino_t {
        struct stat info { };
        return ::stat(file.constData(), &info) == 0 ? info.st_ino : 0;
    };
    for (const Access& access : accesses) {
        SCOPED_TRACE(access.name);
        // Taken anew for each access, so that a comparison spans one write at most and a returning
        // inode number cannot pass for an unchanged file.
        const ino_t before = inode();
        ASSERT_NE(before, 0u);
        access.same(settings);
        EXPECT_EQ(inode(), before) << "the store's file was written again";
        access.change(settings);
        // Read straight after the call, so the change must be in the file by the time the setter
        // returns.
        EXPECT_NE(inode(), before) << "the change did not reach the store's file";
    }
}

TEST_F(SettingsTest, SidebarListsCasesFolderDesktopDocumentsAndDrives)
{
    const QList<QUrl> urls = Settings::GetSidebarUrls();
    // Stops the test on a wrong size, because the indexes below would run past the end of a
    // shorter list.
    ASSERT_EQ(urls.size(), 3 + QDir::drives().size());
    // The store is empty, so the first entry is the fixture's default folder.
    EXPECT_EQ(urls[0].toLocalFile(), DefaultCasesFolder());
    EXPECT_EQ(urls[1].toLocalFile(), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    EXPECT_EQ(urls[2].toLocalFile(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(urls[3].toLocalFile(), QDir::drives().first().absolutePath());
}
