/*
 * Checks how a loader wrapper uses the exports of a native library and what it answers when they
 * are missing. The tests cover an empty folder, a partial library and a complete one, and the
 * libraries record the calls they get as text for the tests to compare. Missing exports are driven
 * from one table of operations and expected messages. The tests of the complete library share the
 * one Loader::Instance() object, so their fixture unloads it before and after each test; the
 * others mostly make a wrapper of their own.
 */
#include "pluginmanager/LoaderWrapper.h"
#include "tests/pluginmanager/fixtures/FixtureCalls.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <functional>
#include <map>
#include <stdexcept>

namespace {

// The folder comes in as a macro and has to be a string literal, which QStringLiteral needs. The
// two paths below rely on being initialised after it, which holds within one source file.
const QString FixtureFolder = QStringLiteral(VKR_FIXTURE_FOLDER);
const QString CompleteLoaderFolder = FixtureFolder + "/complete-loader";
const QString PartialLoaderFolder = FixtureFolder + "/partial-loader";

// Gives the message of a std::runtime_error as text, so one comparison checks both that the call
// threw and what it said. Other exception types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(no error)";
}

// Makes up pointers for checking that values arrive unchanged. Nothing may read or write through
// them.
void* Address(uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// What each operation answers when its export is missing, and whether it also writes an error entry.
struct MissingExport {
    const char* operation;
    std::function<void(LoaderWrapper&)> call;
    // Compared in full, so the wording must match to the letter. Two operations can share a text,
    // as Finalize and ResetSignature do.
    const char* text;
    bool logged;
};

// SetService is left out because the partial library has it; the test without a library checks it
// on its own.
const MissingExport MissingExports[] = {
    { "Update", [](LoaderWrapper& w) { w.Update("a", 1); }, "No Update Function Function", true },
    { "Finalize",
        [](LoaderWrapper& w) {
            char out[1024];
            w.Finalize(nullptr, 0, out, sizeof(out));
        },
        "No Finalize Function", true },
    { "ResetSignature", [](LoaderWrapper& w) { w.ResetSignature(); }, "No Finalize Function", true },
    { "VerifyData", [](LoaderWrapper& w) { w.VerifyData(nullptr, 0, "AB"); }, "No VerifyData function", true },
    { "UpdateVerify", [](LoaderWrapper& w) { w.UpdateVerify("a", 1, "AB", 2); }, "No UpdateVerifyFunction", true },
    { "EncryptBlock", [](LoaderWrapper& w) { w.EncryptBlock(nullptr, 0, 0, nullptr, 0, 0); }, "No EncryptBlock", false },
    { "DecryptBlock", [](LoaderWrapper& w) { w.DecryptBlock(nullptr, 0, 0, nullptr, 0, 0); }, "No DecryptBlock", false },
    { "EncryptFinalBlock", [](LoaderWrapper& w) { w.EncryptFinalBlock(nullptr, 0, 0, nullptr, 0, 0); }, "No EncryptFinalBlock",
        false },
    { "DecryptFinalBlock", [](LoaderWrapper& w) { w.DecryptFinalBlock(nullptr, 0, 0, nullptr, 0, 0); }, "No DecryptFinalBlock",
        false },
    { "BackUpService", [](LoaderWrapper& w) { w.BackUpService(); }, "No BackUpService", false },
    { "RestoreService", [](LoaderWrapper& w) { w.RestoreService(); }, "No RestoreServiceFunction", false },
    { "GetSoftwareGuid", [](LoaderWrapper& w) { w.GetSoftwareGuid(); }, "No GetSoftwareGuidFunction", true },
    { "GetPreAcquisitionOptions", [](LoaderWrapper& w) { w.GetPreAcquisitionOptions(nullptr, nullptr, nullptr); },
        "No GetPreAcquisitionOptions", false },
};

// The wrapper's answers when an export it does not throw for is missing.
void ExpectQuietMissingExports(LoaderWrapper& wrapper)
{
    EXPECT_EQ(wrapper.CreateSessionInstance(3, nullptr), nullptr);
    EXPECT_EQ(wrapper.CreateImportSessionInstance(3, nullptr), nullptr);
    EXPECT_EQ(wrapper.CreateExportSessionInstance(3, nullptr), nullptr);
    EXPECT_EQ(wrapper.GetPluginInstance(nullptr), nullptr);
    EXPECT_TRUE(wrapper.GetFeatures(nullptr, nullptr).isEmpty());
    wrapper.FreeInstance(nullptr);
}

// Runs the whole table and then counts log lines, so the log must hold no earlier entries with
// these texts.
void ExpectEveryMissingExport(LoaderWrapper& wrapper, const TestLog& log)
{
    std::map<std::string, size_t> expectedEntries;
    for (const auto& missing : MissingExports) {
        SCOPED_TRACE(missing.operation);
        EXPECT_EQ(ErrorOf([&] { missing.call(wrapper); }), missing.text);
        // Counts add up per text: "No Finalize Function" comes from two logged operations, so 2
        // lines are expected. Adding 0 still creates the key, so an operation that should not log
        // is checked for 0 lines.
        expectedEntries[missing.text] += missing.logged ? 1u : 0u;
    }
    for (const auto& [text, count] : expectedEntries)
        EXPECT_EQ(log.CountLinesWith(text), count) << text;
    ExpectQuietMissingExports(wrapper);
}

} // namespace

TEST(LoaderWrapperTest, InstanceIsOneObjectAndCreatingAWrapperLoadsNothing)
{
    EXPECT_EQ(Loader::Instance(), Loader::Instance());
    LoaderWrapper wrapper;
    EXPECT_FALSE(wrapper.isLoaded());
}

TEST(LoaderWrapperTest, WithoutALibraryInitialisationFailsAndEveryExportIsMissing)
{
    TestLog log("LoaderWrapperTest");
    TempFolder emptyFolder;
    LoaderWrapper wrapper;
    wrapper.SetLibraryFolder(emptyFolder.Path());

    EXPECT_EQ(wrapper.InitializeLoader(1, 0, 0, 1, u"plugins", 21), -1);
    EXPECT_EQ(log.CountLinesWith("Loader DLL was not loaded."), 2u);
    // The failed initialisation selected no service: that would have been a further missing export.
    EXPECT_EQ(log.CountLinesWith("No SetServiceFunction"), 0u);

    // Called after the count above, so that an entry it writes cannot upset it.
    EXPECT_EQ(ErrorOf([&] { wrapper.SetService(21, u""); }), "No SetServiceFunction");
    ExpectEveryMissingExport(wrapper, log);
    EXPECT_FALSE(wrapper.isLoaded());
    EXPECT_EQ(wrapper.DeinitializeLoader(), 0);
}

TEST(LoaderWrapperTest, APartialLibraryStillGetsItsServiceAndReportsEveryOtherExportMissing)
{
    TestLog log("LoaderWrapperTest");
    FixtureCalls calls(PartialLoaderFolder);
    LoaderWrapper wrapper;
    wrapper.SetLibraryFolder(PartialLoaderFolder);

    // The result is -1 as without a library, but here the library itself loads and just lacks the
    // export for initialising, so the service is still selected.
    EXPECT_EQ(wrapper.InitializeLoader(1, 0, 0, 1, u"plugins", 21), -1);
    EXPECT_TRUE(wrapper.isLoaded());
    EXPECT_EQ(calls.Text(), "SetService 21 ''\n");
    EXPECT_EQ(log.CountLinesWith("Loader DLL was not loaded."), 0u);

    ExpectEveryMissingExport(wrapper, log);
    EXPECT_EQ(wrapper.DeinitializeLoader(), 0);
    EXPECT_FALSE(wrapper.isLoaded());
}

TEST(LoaderWrapperTest, OperationsThatDoNotLoadFindNoExportBeforeTheLibraryIsLoaded)
{
    TestLog log("LoaderWrapperTest");
    FixtureCalls calls(CompleteLoaderFolder);
    LoaderWrapper wrapper;
    wrapper.SetLibraryFolder(CompleteLoaderFolder);

    // The folder is set but nothing has loaded the library, and these operations do not do so
    // themselves, so a complete library gives the same errors as a missing one.
    EXPECT_EQ(ErrorOf([&] { wrapper.Update("a", 1); }), "No Update Function Function");
    EXPECT_EQ(ErrorOf([&] { wrapper.VerifyData(nullptr, 0, "AB"); }), "No VerifyData function");
    ExpectQuietMissingExports(wrapper);
    EXPECT_EQ(wrapper.DeinitializeLoader(), 0);
    EXPECT_FALSE(wrapper.isLoaded());
    EXPECT_EQ(calls.Text(), "");
}

class CompleteLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Unloading comes first because it can call into the library and add to the recorded text;
        // clearing last gives the test an empty one.
        wrapper_.DeinitializeLoader();
        wrapper_.SetLibraryFolder(CompleteLoaderFolder);
        calls_.Clear();
    }
    // Runs before the members are destroyed, so log_ and calls_ still exist while the library is
    // unloaded.
    void TearDown() override { wrapper_.DeinitializeLoader(); }

    // The plug-in list is filled through the single instance, as the library's callback reaches it.
    LoaderWrapper& wrapper_ = *Loader::Instance();
    FixtureCalls calls_ { CompleteLoaderFolder };
    TestLog log_ { "CompleteLoaderTest" };
};

TEST_F(CompleteLoaderTest, InitialisationPassesItsArgumentsListsThePluginsAndSelectsTheService)
{
    // Four different numbers make a swapped argument show in the recorded text. The 5 is not the
    // number of plug-ins, which is checked as 3 below.
    EXPECT_EQ(wrapper_.InitializeLoader(1, 2, 3, 4, u"/opt/vkr/plugins", 21), 5);
    EXPECT_EQ(calls_.Text(), "InitializeLoader 1.2.3.4 '/opt/vkr/plugins' 21\nSetService 21 ''\n");
    ASSERT_EQ(wrapper_.GetPlugins().size(), 3);
    EXPECT_EQ(wrapper_.GetPlugins()[2].GetPath(), u"/plugins/second-3.so");
    EXPECT_EQ(log_.CountLinesWith("LoaderWrapper::InitializeLoader [BEGIN]"), 1u);

    // A second initialisation lists what the library reports then, not twice as much.
    wrapper_.InitializeLoader(1, 2, 3, 4, u"/opt/vkr/plugins", 21);
    EXPECT_EQ(wrapper_.GetPlugins().size(), 3);
}

TEST_F(CompleteLoaderTest, SessionsAreCreatedForTheFirstPluginWithTheIdentifier)
{
    wrapper_.InitializeLoader(1, 0, 0, 1, u"plugins", 21);
    calls_.Clear();
    auto* table = Address(0x1000);
    // The listed paths first-3.so and second-3.so both belong to identifier 3, and the earlier one
    // has to win.
    wrapper_.CreateSessionInstance(3, static_cast<PluginManager::SessionCallbacks*>(table));
    wrapper_.CreateSessionInstance(20, nullptr);
    // No plug-in has identifier 99, yet the call is still made, with an empty path.
    wrapper_.CreateImportSessionInstance(99, static_cast<PluginManager::ImportCallbacks*>(table));
    wrapper_.CreateExportSessionInstance(3, static_cast<PluginManager::ExportCallbacks*>(table));
    EXPECT_EQ(calls_.Text(),
        "CreateSessionInstance '/plugins/first-3.so' 0x1000\n"
        "CreateSessionInstance '/plugins/only-20.so' (nil)\n"
        "CreateImportSessionInstance '' 0x1000\n"
        "CreateExportSessionInstance '/plugins/first-3.so' 0x1000\n");
    EXPECT_EQ(wrapper_.GetPluginPath(99), u"");
}

TEST_F(CompleteLoaderTest, FeaturesOfTheLastCallOnly)
{
    wrapper_.InitializeLoader(1, 0, 0, 1, u"plugins", 21);
    auto* plugin = static_cast<PluginManager::IPlugin*>(Address(0x20));
    auto* session = static_cast<PluginManager::ASession*>(Address(0x30));
    // This has to be a copy, because the next call replaces the list. The fixture gives one
    // feature and then two, so a list that kept the old one would have 3 and not 2.
    const LoaderWrapper::FeatureList first = wrapper_.GetFeatures(plugin, session);
    const LoaderWrapper::FeatureList& second = wrapper_.GetFeatures(plugin, session);
    ASSERT_EQ(first.size(), 1);
    ASSERT_EQ(second.size(), 2);
    EXPECT_FALSE(second.contains(first[0]));
    EXPECT_NE(second[0], second[1]);
    EXPECT_NE(calls_.Text().find("GetFeatures 0x20 0x30\n"), std::string::npos);
}

TEST_F(CompleteLoaderTest, SignatureCallsPassTheirArgumentsThrough)
{
    wrapper_.InitializeLoader(1, 0, 0, 1, u"plugins", 21);
    calls_.Clear();
    const char data[] = "row";
    char out[1024];
    wrapper_.Update(data, 3);
    wrapper_.Finalize(nullptr, 0, out, sizeof(out));
    wrapper_.UpdateVerify(data, 3, "expected", 8);
    EXPECT_EQ(wrapper_.VerifyData(nullptr, 0, "AB"), 7);
    wrapper_.ResetSignature();
    // The library records the pointer it got, so the expected text needs this array's address in
    // the same %p form.
    const std::string dataAddress = QString::asprintf("%p", static_cast<const void*>(data)).toStdString();
    // Two lines show what the wrapper adds: VerifyData is passed on with a 2, the length of 'AB',
    // and ResetSignature has no call of its own but arrives as a Finalize with null data and a
    // size of 1024.
    EXPECT_EQ(calls_.Text(),
        "Update " + dataAddress + " 3\n" + "Finalize (nil) 0 1024\n" + "UpdateVerify " + dataAddress + " 3 'expected' 8\n"
            + "VerifyData (nil) 0 'AB' 2\n" + "Finalize (nil) 0 1024\n");
}

TEST_F(CompleteLoaderTest, AFinalizeThatCannotWriteTheSignatureIsAnError)
{
    wrapper_.InitializeLoader(1, 0, 0, 1, u"plugins", 21);
    // Ten bytes are too few for the signature, where the 1024 used elsewhere are enough. The
    // thrown text is general, and the size appears just in the log.
    char out[10];
    EXPECT_EQ(ErrorOf([&] { wrapper_.Finalize(nullptr, 0, out, sizeof(out)); }), "Error Generating Hash");
    EXPECT_EQ(log_.CountLinesWith("Size of an array 10 is too small to store hash or Loader::Instance() is 0"), 1u);
}

TEST_F(CompleteLoaderTest, OperationsThatLoadDoSoAndPassTheirValuesUnchanged)
{
    EXPECT_FALSE(wrapper_.isLoaded());
    wrapper_.SetService(9, u"1.0.1.7");
    EXPECT_TRUE(wrapper_.isLoaded());

    auto* in = static_cast<const unsigned char*>(Address(0x40));
    auto* out = static_cast<unsigned char*>(Address(0x50));
    // Each function answers a different number, one of them negative, so a call sent to the wrong
    // export or a lost sign would be noticed.
    EXPECT_EQ(wrapper_.EncryptBlock(in, 1, 100, out, 2, 3), 11);
    EXPECT_EQ(wrapper_.DecryptBlock(in, 0, 100, out, 0, 0), 12);
    EXPECT_EQ(wrapper_.EncryptFinalBlock(in, 0, 7, out, 0, 0), 13);
    EXPECT_EQ(wrapper_.DecryptFinalBlock(in, 0, 16, out, 0, 0), -14);
    EXPECT_EQ(wrapper_.BackUpService(), 21);
    EXPECT_EQ(wrapper_.RestoreService(), 22);
    EXPECT_EQ(wrapper_.GetSoftwareGuid(), QStringLiteral("fixture-guid"));
    wrapper_.GetPreAcquisitionOptions(static_cast<PluginManager::IPlugin*>(Address(0x20)),
        static_cast<PluginManager::ASession*>(Address(0x30)),
        [](const char16_t*, const char16_t*, PluginManager::PreAcquisitionQuestion*, unsigned) { return 0; });
    EXPECT_EQ(calls_.Text(),
        "SetService 9 '1.0.1.7'\n"
        "EncryptBlock 0x40 1 100 0x50 2 3\n"
        "DecryptBlock 0x40 0 100 0x50 0 0\n"
        "EncryptFinalBlock 0x40 0 7 0x50 0 0\n"
        "DecryptFinalBlock 0x40 0 16 0x50 0 0\n"
        "BackUpService\n"
        "RestoreService\n"
        "GetSoftwareGuid 64\n"
        "GetPreAcquisitionOptions 0x20 0x30 1\n");
}

TEST_F(CompleteLoaderTest, DeinitialisationForgetsEverythingAndUnloads)
{
    wrapper_.InitializeLoader(1, 0, 0, 1, u"plugins", 21);
    // Fills what has to be forgotten: a feature list and an already resolved Update.
    wrapper_.GetFeatures(nullptr, nullptr);
    wrapper_.Update("a", 1);
    calls_.Clear();

    EXPECT_EQ(wrapper_.DeinitializeLoader(), 0);
    EXPECT_EQ(calls_.Text(), "DeinitializeLoader\n");
    EXPECT_FALSE(wrapper_.isLoaded());
    EXPECT_TRUE(wrapper_.GetPlugins().isEmpty());
    // The export resolved before is not kept: the library is gone.
    EXPECT_EQ(ErrorOf([&] { wrapper_.Update("a", 1); }), "No Update Function Function");
    // Asking for features must not bring the library back; the list would not be empty if it did.
    EXPECT_TRUE(wrapper_.GetFeatures(nullptr, nullptr).isEmpty());
}
