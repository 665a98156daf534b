/*
 * Checks that exception types keep their identity across a dlopen boundary, for catch clauses and
 * for dynamic_cast. The fixture loads the module before each test and unloads it afterwards; the
 * tests fetch its entries by name through Resolve. Objects travel both ways: some are thrown or
 * created in the module and examined here, others are built here and cast there.
 */
#include "ContractThrower.h"

#include "pluginmanager/contract/Exception.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>

namespace {

// The test module, loaded as the loader loads plug-ins.
class ThrowerModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_LOCAL keeps the module's symbols out of the lookup for libraries loaded later, and
        // RTLD_NOW makes unresolved symbols fail here rather than at a first call.
        handle_ = dlopen(CONTRACT_THROWER_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
    }

    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there is no handle to close.
        if (handle_ != nullptr) {
            dlclose(handle_);
        }
    }

    // The cast cannot check the signature, so Function must match the entry's definition. An
    // ASSERT cannot be used in a function that returns a value, so a missing symbol is recorded
    // and null returned; callers assert again before calling.
    template <typename Function> Function Resolve(const char* name)
    {
        void* symbol = dlsym(handle_, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Function>(symbol);
    }

    void* handle_ = nullptr;
};

} // namespace

TEST_F(ThrowerModule, ExceptionsThrownInTheModuleAreCaughtByContractType)
{
    auto throwException = Resolve<ThrowContractExceptionFunction>("ThrowContractException");
    ASSERT_NE(throwException, nullptr);

    const struct {
        ThrownKind kind;
        // Codes alone do not tell the rows apart, since IO and BrokenConnect both carry 3; the
        // texts do.
        int32_t code;
        std::u16string error;
        std::u16string action;
        std::u16string advice;
    } cases[] = {
        { ThrownKind::Abort, 1, u"Acquisition has been aborted", u"Plugin.Action.Acquisition", u"None" },
        { ThrownKind::IO, 3, u"Plugin.Error.IOError", u"Plugin.Action.WriteDatabase", u"Plugin.Advice.CheckFreeSpace" },
        { ThrownKind::BrokenConnect, 3, u"Plugin.Error.ConnectionBroken", u"Plugin.Action.Acquisition",
            u"Plugin.Advice.CheckConnection" },
        { ThrownKind::Plain, 7, u"Plugin.Error.Test", u"Plugin.Action.Test", u"Plugin.Advice.Test" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // The checks sit in the catch block and would be skipped if the call returned normally, so
        // the flag turns that into a failure.
        bool caught = false;
        try {
            throwException(static_cast<int>(c.kind));
        } catch (const PluginManager::Exception& exception) {
            caught = true;
            EXPECT_EQ(exception.GetStatus().code, c.code);
            EXPECT_EQ(exception.GetError(), c.error);
            EXPECT_EQ(exception.GetAction(), c.action);
            EXPECT_EQ(exception.GetAdvice(), c.advice);
        }
        EXPECT_TRUE(caught);
    }
}

TEST_F(ThrowerModule, DerivedTypesAreCaughtByTheirOwnClass)
{
    auto throwException = Resolve<ThrowContractExceptionFunction>("ThrowContractException");
    ASSERT_NE(throwException, nullptr);
    EXPECT_THROW(throwException(static_cast<int>(ThrownKind::Abort)), PluginManager::AbortException);
    EXPECT_THROW(throwException(static_cast<int>(ThrownKind::BrokenConnect)), PluginManager::BrokenConnect);
    // A try block replaces EXPECT_THROW here because the caught object's message is read as well.
    try {
        throwException(static_cast<int>(ThrownKind::IO));
        ADD_FAILURE() << "no exception";
    } catch (const PluginManager::IOException& exception) {
        EXPECT_EQ(exception.GetMessage(), "Not Enough Disk Space");
    }
}

TEST_F(ThrowerModule, DynamicCastWorksBothWays)
{
    auto create = Resolve<CreateIOExceptionFunction>("CreateIOException");
    auto isAbort = Resolve<IsAbortExceptionFunction>("IsAbortException");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(isAbort, nullptr);

    // Takes ownership of the module's object. It is destroyed when the test body ends, before
    // TearDown unloads the module whose code it may still need.
    const std::unique_ptr<PluginManager::Exception> made(create());
    const auto* io = dynamic_cast<const PluginManager::IOException*>(made.get());
    ASSERT_NE(io, nullptr);
    EXPECT_EQ(io->GetMessage(), "made in the module");
    EXPECT_EQ(dynamic_cast<const PluginManager::AbortException*>(made.get()), nullptr);

    const PluginManager::AbortException abort;
    const PluginManager::BrokenConnect broken;
    // Now the cast runs inside the module, on two objects built here and on the one it made
    // itself.
    EXPECT_EQ(isAbort(&abort), 1);
    EXPECT_EQ(isAbort(&broken), 0);
    EXPECT_EQ(isAbort(made.get()), 0);
}
