/*
 * Runs the real loader against a folder of fixture plug-ins and checks what it lists, skips,
 * creates and frees. The fixture initialises the shared loader before each test and deinitialises
 * it afterwards. Tests create a session by plug-in identifier, get the plug-in instance from that
 * session, and release both through FreeInstance. The counter exported by each fixture library
 * shows from outside whether objects were left behind, and the loader's log shows why a library
 * was skipped.
 */
#include "platform/tracing/Tracer.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/ContentCategories.h"
#include "pluginmanager/contract/PluginExports.h"
#include "pluginmanager/contract/PluginInterfaces.h"
#include "pluginmanager/contract/Session.h"
#include "tests/support/LogReader.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

const std::u16string PluginFolder = QStringLiteral(VKR_TEST_PLUGIN_FOLDER).toStdU16String();

std::u16string PluginPath(const char* file)
{
    return PluginFolder + u"/" + QString::fromUtf8(file).toStdU16String();
}

// How many modules, sessions and plug-in instances of a fixture plug-in are alive; -1 when the
// library is not loaded at all.
int LiveObjectsOf(const char* file)
{
    const std::string path = QString::fromStdU16String(PluginPath(file)).toStdString();
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking does
    // not load it. A successful call still adds a reference, which the dlclose below gives back.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return -1;
    // The symbol is called without a check, so each library asked about while loaded must export
    // FixtureLiveObjects.
    const int live = reinterpret_cast<int (*)()>(dlsym(handle, "FixtureLiveObjects"))();
    dlclose(handle);
    return live;
}

// The real loader library over the test plug-in folder, through the program's single wrapper.
class PluginDiscoveryTest : public ::testing::Test {
protected:
    // Zero means success. If it fails, the assertion keeps the test body from running on a loader
    // that is not ready.
    void SetUp() override { ASSERT_EQ(loader_.InitializeLoader(1, 0, 0, 1, PluginFolder.c_str(), 21), 0); }

    // The loader is one object for the whole process, so without this its state would carry over
    // into the next test.
    void TearDown() override { loader_.DeinitializeLoader(); }

    // The loader's own log, where the program keeps it: this suite's executable has a folder of its own.
    static bool LoaderLogHas(const std::string& text)
    {
        // The file is read and descrambled again on each call, so lines written since the last one
        // are found too. The text may stand anywhere in a line.
        for (const auto& line : SplitLines(ReadDescrambledLog(Tracer::GetLogFilePath("Oblin.log"))))
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // A reference to the program's single wrapper, not a loader of the test's own.
    LoaderWrapper& loader_ = *Loader::Instance();
};

} // namespace

// The order follows the file names, not the identifiers or plug-in names: Zulu comes first because
// of its 05 prefix. Two plug-ins may share an identifier, as Alpha and Beta do with 37, and both
// stay in the list.
TEST_F(PluginDiscoveryTest, ListsThePluginLibrariesOfTheFolderInFileNameOrder)
{
    const auto& plugins = loader_.GetPlugins();
    ASSERT_EQ(plugins.size(), 3);
    const struct {
        int id;
        const char16_t* name;
        const char* file;
    } expected[] = { { 99, u"Zulu", "05-zulu.so" }, { 37, u"Alpha", "10-alpha.so" }, { 37, u"Beta", "20-beta.so" } };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plugins[i].GetId(), expected[i].id);
        EXPECT_EQ(plugins[i].GetName(), expected[i].name);
        EXPECT_EQ(plugins[i].GetPath(), PluginPath(expected[i].file));
        EXPECT_EQ(plugins[i].GetVersionMajor(), 1);
        EXPECT_EQ(plugins[i].GetVersionMinor(), 2);
    }
}

// A library that cannot be used is logged with its reason, while a file of another type and a
// subfolder are passed over without a word.
TEST_F(PluginDiscoveryTest, SkipsAndLogsWhatIsNoPluginOfThisContract)
{
    const std::string folder = VKR_TEST_PLUGIN_FOLDER;
    EXPECT_TRUE(LoaderLogHas("Skipping " + folder + "/30-wrong-version.so: it was built for contract version 999, not "
        + std::to_string(PluginManager::ContractVersion)));
    EXPECT_TRUE(LoaderLogHas("Skipping " + folder + "/40-no-factories.so: it lacks the plug-in factory functions"));
    // Only the beginning of the message is compared, so the reason after the colon may vary.
    EXPECT_TRUE(LoaderLogHas("Skipping " + folder + "/50-not-a-library.so: "));
    EXPECT_FALSE(LoaderLogHas("notes.txt"));
    EXPECT_FALSE(LoaderLogHas("nested"));
    // A skipped library is not kept loaded.
    EXPECT_EQ(LiveObjectsOf("30-wrong-version.so"), -1);
}

TEST_F(PluginDiscoveryTest, APluginGetsASessionAndAnInstanceReportsItsFeaturesAndIsFreed)
{
    // Identifier 37 belongs to Alpha and Beta; Alpha was listed first.
    PluginManager::ASession* session = loader_.CreateSessionInstance(37, nullptr);
    ASSERT_NE(session, nullptr);
    // The loader returns the abstract type, so the cast checks that the object behind it is the
    // contract's own Session.
    ASSERT_NE(dynamic_cast<PluginManager::Session*>(session), nullptr);
    PluginManager::PluginInfo info;
    EXPECT_EQ(session->GetPluginInfo(&info)->GetName(), u"Alpha");
    EXPECT_EQ(session->GetStatus().code, PluginManager::StatusCode::Successful);
    int32_t hostVersion[4];
    session->GetHostVersion(hostVersion);
    // The four numbers that SetUp passed to InitializeLoader come back through the session.
    EXPECT_EQ(std::vector<int32_t>(hostVersion, hostVersion + 4), (std::vector<int32_t> { 1, 0, 0, 1 }));

    PluginManager::IPlugin* plugin = loader_.GetPluginInstance(session);
    ASSERT_NE(plugin, nullptr);
    // Asking again for the same session must return the same instance instead of making a second
    // one.
    EXPECT_EQ(loader_.GetPluginInstance(session), plugin);
    ASSERT_NE(dynamic_cast<PluginManager::AcquisitionPlugin*>(plugin), nullptr);

    const LoaderWrapper::FeatureList features = loader_.GetFeatures(plugin, session);
    ASSERT_EQ(features.size(), 2);
    EXPECT_EQ(features[0]->GetName(), u"Contacts");
    EXPECT_EQ(features[1]->GetName(), u"Pictures");
    EXPECT_EQ(features[1]->GetContentType(), PluginManager::FeatureTypePictures);
    // The session's module, the session and the plug-in instance.
    EXPECT_EQ(LiveObjectsOf("10-alpha.so"), 3);
    // Zero, not -1: Beta's library is loaded, but the session for the shared identifier 37 created
    // nothing in it.
    EXPECT_EQ(LiveObjectsOf("20-beta.so"), 0);

    // Freeing the session also releases its module and plug-in instance, which takes the count
    // from 3 to 0. After that the loader no longer has an instance to return for it.
    loader_.FreeInstance(session);
    EXPECT_EQ(LiveObjectsOf("10-alpha.so"), 0);
    EXPECT_EQ(loader_.GetPluginInstance(session), nullptr);
}

TEST_F(PluginDiscoveryTest, SessionsOfTheThreeKindsComeFromTheirOwnFactories)
{
    // The fixture's module hands back the kind of session as its token: 1 acquisition, 2 import, 3 export.
    PluginManager::ASession* sessions[] = { loader_.CreateSessionInstance(99, nullptr),
        loader_.CreateImportSessionInstance(99, nullptr), loader_.CreateExportSessionInstance(99, nullptr) };
    for (int kind = 0; kind < 3; ++kind) {
        ASSERT_NE(sessions[kind], nullptr);
        // Positions 0, 1 and 2 hold the acquisition, import and export sessions, so the expected
        // tokens are 1, 2 and 3.
        EXPECT_EQ(sessions[kind]->GetModuleToken(), kind + 1);
    }
    for (auto* session : sessions)
        loader_.FreeInstance(session);
    EXPECT_EQ(LiveObjectsOf("05-zulu.so"), 0);
}

// An unknown identifier and a null session both give null, and freeing null has to return without
// harm.
TEST_F(PluginDiscoveryTest, NoSessionForAnUnknownPlugin)
{
    EXPECT_EQ(loader_.CreateSessionInstance(1234, nullptr), nullptr);
    EXPECT_EQ(loader_.GetPluginInstance(nullptr), nullptr);
    loader_.FreeInstance(nullptr);
}

TEST_F(PluginDiscoveryTest, PreAcquisitionQuestionsReachTheCallbackAndTakeTheAnswers)
{
    PluginManager::ASession* session = loader_.CreateSessionInstance(99, nullptr);
    PluginManager::IPlugin* plugin = loader_.GetPluginInstance(session);
    // The callback is a lambda without captures, so it can reach these variables only because they
    // are static.
    static PluginManager::PreAcquisitionQuestion* asked = nullptr;
    static int calls = 0;
    // A static keeps its value when the test is repeated in the same process, so the count is set
    // back each time.
    calls = 0;
    loader_.GetPreAcquisitionOptions(plugin, session,
        [](const char16_t* title, const char16_t* description, PluginManager::PreAcquisitionQuestion* questions, unsigned count) {
            ++calls;
            EXPECT_EQ(std::u16string(title), u"Fixture.Title");
            EXPECT_EQ(std::u16string(description), u"Fixture.Description");
            EXPECT_EQ(count, 1u);
            // Written through the pointer the plug-in supplied, so the second call below can check
            // that the answer was kept.
            questions[0].answer = 1;
            asked = questions;
            return 0;
        });
    EXPECT_EQ(calls, 1);
    // The questions are read after the callback has returned. This works because the array belongs
    // to the plug-in, which lives until FreeInstance at the end.
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(std::u16string(asked[0].key), u"Fixture.DeletedFiles");
    // The plug-in's own value, passed on as it is.
    EXPECT_EQ(asked[0].state, 2);
    ASSERT_NE(asked[0].feature, nullptr);
    EXPECT_EQ(asked[0].feature->GetName(), u"Deleted files");
    // The answer was written into the plug-in's own array.
    loader_.GetPreAcquisitionOptions(
        plugin, session, [](const char16_t*, const char16_t*, PluginManager::PreAcquisitionQuestion* questions, unsigned) {
            EXPECT_EQ(questions[0].answer, 1);
            return 0;
        });
    loader_.FreeInstance(session);
}

// Stands outside the fixture because SetUp there demands a successful initialisation. The path
// lies in a new temporary folder, so it cannot exist.
TEST(PluginFolderTest, AFolderThatCannotBeReadFailsTheInitialisation)
{
    TempFolder parent;
    LoaderWrapper& loader = *Loader::Instance();
    EXPECT_EQ(loader.InitializeLoader(1, 0, 0, 1, (parent.Path() + "/missing").toStdU16String().c_str(), 21), -1);
    EXPECT_TRUE(loader.GetPlugins().isEmpty());
    // Needed even after the failure, so that the shared loader is reset for whichever test runs
    // next.
    loader.DeinitializeLoader();
}
