/*
 * Pins down how a Session treats the module handed to it. RecordingModule notes its creation, end
 * and deletion in a vector that belongs to the test, so their order can be compared after the
 * session is gone. The other tests run a session with no module at all, to see which calls still
 * work and which throw.
 */
#include "pluginmanager/contract/Session.h"
#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/contract/IPluginModule.h"
#include "pluginmanager/contract/PluginInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Records what the session asks of its module; optionally throws when the session ends.
class RecordingModule : public PluginManager::IPluginModule {
public:
    RecordingModule(std::vector<std::string>& calls, bool throwAtEnd)
        : calls_(calls)
        , throwAtEnd_(throwAtEnd)
    {
    }
    ~RecordingModule() override { calls_.push_back("deleted"); }

    PluginManager::PluginInfo* GetPluginInfo(PluginManager::PluginInfo* info) override
    {
        info->SetName(u"Recording");
        return info;
    }
    void* GetLibraryHandle() override { return nullptr; }
    int32_t OnSessionCreated() override
    {
        calls_.push_back("created");
        return 42;
    }
    void OnSessionDestroyed(int32_t token) override
    {
        // The entry is written before the throw, so the log shows the call even when it fails.
        calls_.push_back("destroyed " + std::to_string(token));
        if (throwAtEnd_)
            throw std::runtime_error("module failure");
    }

private:
    // A reference, because the session deletes the module and the log has to outlive it.
    std::vector<std::string>& calls_;
    bool throwAtEnd_;
};

const int32_t HostVersion[4] = { 1, 0, 0, 7 };

} // namespace

TEST(SessionTest, OwnsItsModuleFromCreationToDestruction)
{
    for (bool throwAtEnd : { false, true }) {
        // The log is declared outside the inner block, whose end destroys the session, because the
        // module's destructor still writes to it then. With throwAtEnd set, the exception must
        // neither leave the session's destructor nor keep the module from being deleted.
        std::vector<std::string> calls;
        {
            PluginManager::Session session(HostVersion, new RecordingModule(calls, throwAtEnd), nullptr);
            EXPECT_EQ(session.GetModuleToken(), 42);
            PluginManager::PluginInfo info;
            EXPECT_EQ(session.GetPluginInfo(&info), &info);
            EXPECT_EQ(info.GetName(), u"Recording");
            int32_t version[4];
            session.GetHostVersion(version);
            EXPECT_EQ(std::vector<int32_t>(version, version + 4), std::vector<int32_t>(HostVersion, HostVersion + 4));
        }
        EXPECT_EQ(calls, (std::vector<std::string> { "created", "destroyed 42", "deleted" })) << throwAtEnd;
    }
}

TEST(SessionTest, WithoutAModuleThePluginInfoCannotBeRead)
{
    PluginManager::Session session(HostVersion, nullptr, nullptr);
    PluginManager::PluginInfo info;
    try {
        session.GetPluginInfo(&info);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "<GetPluginInfo> [ERROR]: module doen't initialized");
    }
}

TEST(SessionTest, AnAbortRequestMakesEveryLaterCheckThrow)
{
    PluginManager::Session session(HostVersion, nullptr, nullptr);
    EXPECT_NO_THROW(session.CheckAbort());
    // Abort returns how many requests were made so far, and a check does not clear the request.
    EXPECT_EQ(session.Abort(), 1);
    EXPECT_THROW(session.CheckAbort(), PluginManager::AbortException);
    EXPECT_EQ(session.Abort(), 2);
    EXPECT_THROW(session.CheckAbort(), PluginManager::AbortException);
}
