// The session base class over a table of stand-in host entries: each wrapped entry, its refusal, the
// abort counter's effect on connect progress, the free-space question, the root node and resources.

#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/contract/FolderManager.h"
#include "pluginmanager/contract/IPluginModule.h"
#include "pluginmanager/contract/PluginInfo.h"
#include "pluginmanager/contract/Session.h"
#include "pluginmanager/pluginside/Folder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const int32_t HostVersion[4] = { 1, 0, 0, 7 };

// What the stand-in entries were called with and what they answer; one test at a time uses them.
struct HostScript {
    int32_t answer = 1;
    // One text per call, with the arguments spelled out, so that order and values are compared in
    // one go.
    std::vector<std::string> calls;
};
// Global because the entries are plain function pointers and have no other way to reach the
// script.
HostScript host;

// Keeps the low byte of each unit, which is enough for the ASCII texts used here. A null pointer
// becomes "(null)" and so stays distinct from an empty text in the log.
std::string Narrow(const char16_t* text)
{
    if (!text)
        return "(null)";
    std::string narrow;
    for (; *text; ++text)
        narrow += static_cast<char>(*text);
    return narrow;
}

int32_t OnProgressChanged(int32_t progress, const char16_t* progressText, const char16_t* topicText, const char16_t* detailsText)
{
    host.calls.push_back("progress " + std::to_string(progress) + "|" + Narrow(progressText) + "|" + Narrow(topicText) + "|"
        + Narrow(detailsText));
    return host.answer;
}

int32_t OnTotalProgressChanged(double total)
{
    // std::to_string prints a double with six decimals, so 33.5 is logged as "33.500000".
    host.calls.push_back("total " + std::to_string(total));
    return host.answer;
}

int32_t LogSwitch()
{
    host.calls.push_back("logs");
    return host.answer;
}

int32_t OnEnableCancel(int32_t enable)
{
    host.calls.push_back("cancel " + std::to_string(enable));
    return host.answer;
}

int32_t OnCheckFreeSpace(int64_t requiredBytes)
{
    host.calls.push_back("free " + std::to_string(requiredBytes));
    return host.answer;
}

// Filled by position, so the order must follow the struct. The third and fourth entries stay null,
// and LogSwitch serves both log questions, which therefore look the same in the call log.
const PluginManager::SessionEntries Entries { OnProgressChanged, OnTotalProgressChanged, nullptr, nullptr, LogSwitch, LogSwitch,
    OnEnableCancel, OnCheckFreeSpace };

class SessionEntriesTest : public ::testing::Test {
protected:
    // Restores the answer 1 and an empty log, since the script outlives each test.
    void SetUp() override { host = HostScript(); }
};

// The text of the runtime_error that call throws, or nothing.
template <typename Call> std::optional<std::string> RuntimeErrorOf(Call call)
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

} // namespace

TEST_F(SessionEntriesTest, WrappedEntriesPassTheirArgumentsAndResults)
{
    PluginManager::Session session(HostVersion, nullptr, &Entries);
    // An answer other than 1 shows that the wrappers return what the entry said and not a fixed
    // success value.
    host.answer = 7;
    EXPECT_EQ(session.SetProgress(12, u"Contacts", nullptr, u"42 of 100"), 7);
    EXPECT_EQ(session.SetTotalProgress(33.5), 7);
    EXPECT_EQ(session.EnableCancel(true), 7);
    EXPECT_EQ(session.EnableCancel(false), 7);
    // 1 << 40 is 1099511627776, too large for 32 bits; a narrowed argument would be logged as
    // another number.
    EXPECT_EQ(session.CheckFreeSpace(1LL << 40), 7);
    EXPECT_EQ(host.calls,
        (std::vector<std::string> {
            "progress 12|Contacts|(null)|42 of 100", "total 33.500000", "cancel 1", "cancel 0", "free 1099511627776" }));
}

TEST_F(SessionEntriesTest, AnEntryAnsweringZeroThrowsItsOperationsText)
{
    PluginManager::Session session(HostVersion, nullptr, &Entries);
    host.answer = 0;
    EXPECT_EQ(RuntimeErrorOf([&] { session.SetProgress(1, nullptr, nullptr, nullptr); }), "Can't set progress state");
    EXPECT_EQ(RuntimeErrorOf([&] { session.SetTotalProgress(1); }), "Can't set total progress state");
    EXPECT_EQ(RuntimeErrorOf([&] { session.EnableCancel(true); }), "Can't set cancel state");
}

TEST_F(SessionEntriesTest, TooLittleFreeSpaceIsAnIOException)
{
    PluginManager::Session session(HostVersion, nullptr, &Entries);
    host.answer = 0;
    // Caught by hand because several parts of the exception are inspected. If nothing is thrown,
    // FAIL records that and leaves the test.
    try {
        session.CheckFreeSpace(100);
        FAIL() << "no exception";
    } catch (const PluginManager::IOException& error) {
        // The message is the same key as the advice, not the error or action text.
        EXPECT_EQ(error.GetMessage(), "Plugin.Advice.CheckFreeSpace");
        EXPECT_EQ(error.GetStatus().code, 3);
        EXPECT_EQ(error.GetError(), u"Plugin.Error.IOError");
        EXPECT_EQ(error.GetAction(), u"Plugin.Action.SavingData");
        EXPECT_EQ(error.GetAdvice(), u"Plugin.Advice.CheckFreeSpace");
    }
}

TEST_F(SessionEntriesTest, LogSwitchesAreOnOnlyForAnAnswerOfExactlyOne)
{
    PluginManager::Session session(HostVersion, nullptr, &Entries);
    // 2 and -1 are non-zero yet must read as off, so a plain conversion to bool would not do.
    for (int32_t answer : { 0, 1, 2, -1 }) {
        host.answer = answer;
        EXPECT_EQ(session.IsPluginLogs(), answer == 1) << answer;
        EXPECT_EQ(session.IsSerialLogs(), answer == 1) << answer;
    }
}

TEST_F(SessionEntriesTest, ConnectProgressIsTruncatedAndLabelled)
{
    PluginManager::Session session(HostVersion, nullptr, &Entries);
    const auto report = session.GetConnectProgressCallback();
    // The fraction is dropped, not rounded: 45.9 is reported as 45 and 99.99 as 99, so 100 does
    // not appear early. The caller's text goes first, the fixed label second, and the details stay
    // null.
    EXPECT_EQ(report(u"Handshake", 45.9), 1);
    EXPECT_EQ(session.ReportConnectProgress(u"", 99.99), 1);
    EXPECT_EQ(host.calls,
        (std::vector<std::string> {
            "progress 45|Handshake|Connecting to device...|(null)", "progress 99||Connecting to device...|(null)" }));
}

TEST_F(SessionEntriesTest, AfterAnAbortConnectProgressThrowsWithoutReachingTheHost)
{
    PluginManager::Session session(HostVersion, nullptr, &Entries);
    // Both routes, the callable and the direct method, must notice the abort before they call the
    // progress entry, which is why the log stays empty.
    session.Abort();
    EXPECT_THROW(session.GetConnectProgressCallback()(u"Handshake", 10), PluginManager::AbortException);
    EXPECT_THROW(session.ReportConnectProgress(u"Handshake", 10), PluginManager::AbortException);
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SessionEntriesTest, ASessionWithoutEntriesRefusesEveryEntryWithoutCallingOne)
{
    PluginManager::Session session(HostVersion, nullptr, nullptr);
    EXPECT_EQ(RuntimeErrorOf([&] { session.SetProgress(1, nullptr, nullptr, nullptr); }), "Can't set progress state");
    EXPECT_EQ(RuntimeErrorOf([&] { session.SetTotalProgress(1); }), "Can't set total progress state");
    EXPECT_EQ(RuntimeErrorOf([&] { session.EnableCancel(true); }), "Can't set cancel state");
    // A missing entry gives a runtime_error with its own text, whereas an entry that answers 0
    // gives an IOException.
    EXPECT_EQ(RuntimeErrorOf([&] { session.CheckFreeSpace(1); }), "Can't check free space");
    // The log questions do not throw without an entry; they simply answer false.
    EXPECT_FALSE(session.IsPluginLogs());
    EXPECT_FALSE(session.IsSerialLogs());
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(SessionEntriesTest, TheFolderManagerIsMadeOnceAndShared)
{
    PluginManager::Session session(HostVersion, nullptr, nullptr);
    const auto first = session.GetFolderManager();
    // Leaves a mark in the map that the second handle must show, so the contents are shared as
    // well as the pointer. The null value is fine because just the key is counted.
    first->GetFolders()[u"Contacts"] = nullptr;
    const auto second = session.GetFolderManager();
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(second->GetFolders().count(u"Contacts"), 1u);
}

namespace {

// Just its address is compared, so its entries can stay null.
PluginManager::FolderCallbacks standInRoot {};

// Answers 0 and leaves the output pointer alone. The caller must then report failure by itself,
// whatever it makes of the 0.
int32_t WriteNoRoot(PluginManager::FolderCallbacks**)
{
    return 0;
}

// The opposite case: it answers 1 and does write a table, which must count as success.
int32_t CreateRootAnsweringOne(const char16_t*, PluginManager::FolderCallbacks** outRoot)
{
    *outRoot = &standInRoot;
    return 1;
}

// A module whose library is the test library with resources.
class ResourceModule : public PluginManager::IPluginModule {
public:
    PluginManager::PluginInfo* GetPluginInfo(PluginManager::PluginInfo* info) override { return info; }
    // Each call goes through dlopen, which adds a reference to the library if it is already
    // loaded. RTLD_LOCAL keeps its symbols out of the lookups of other libraries.
    void* GetLibraryHandle() override { return dlopen(VKR_RESOURCE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL); }
    int32_t OnSessionCreated() override { return 0; }
    void OnSessionDestroyed(int32_t) override { }
};

} // namespace

TEST_F(SessionEntriesTest, OnlyTheWrittenTableTellsWhetherThereIsARoot)
{
    // Changes a copy, so the shared constant table stays the same for the other tests.
    PluginManager::SessionEntries entries = Entries;
    entries.OnGetRootNode = WriteNoRoot;
    entries.OnCreateRootNode = CreateRootAnsweringOne;
    PluginManager::Session session(HostVersion, nullptr, &entries);
    EXPECT_EQ(RuntimeErrorOf([&] { session.GetRootNode(); }), "Can't get root node");
    EXPECT_EQ(session.CreateRootNode(u"Phone").GetCallbacks(), &standInRoot);

    PluginManager::Session withoutEntries(HostVersion, nullptr, nullptr);
    EXPECT_EQ(RuntimeErrorOf([&] { withoutEntries.GetRootNode(); }), "Can't get root node");
    EXPECT_EQ(RuntimeErrorOf([&] { withoutEntries.CreateRootNode(u"Phone"); }), "Can't create root node");
}

TEST_F(SessionEntriesTest, ResourcesComeFromThePluginsLibrary)
{
    PluginManager::Session session(HostVersion, new ResourceModule, nullptr);
    std::vector<uint8_t> data;
    session.LoadResource(101, u"RCDATA", data);
    // The data is the bare five bytes, with no terminator added.
    EXPECT_EQ(data, (std::vector<uint8_t> { 'h', 'e', 'l', 'l', 'o' }));
    const auto missing = RuntimeErrorOf([&] { session.LoadResource(999, u"RCDATA", data); });
    // Must be fatal, because the next line dereferences the optional.
    ASSERT_TRUE(missing.has_value());
    // rfind with position 0 is a test for a prefix; whatever follows it in the message is left
    // open.
    EXPECT_EQ(missing->rfind("Failed to find resource. ", 0), 0u) << *missing;
}
