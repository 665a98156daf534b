/*
 * Exercises the module wrappers on a real shared library, whose path the build passes in as a
 * macro, and on the running executable. The library is loaded, asked for a function, its handle
 * and its path, then released; its resources are read by type and id, and failures are compared by
 * their whole message. Loaded modules belong to the process, so a test that loads the library also
 * frees it, and the first test relies on one release being enough.
 */
#include "platform/win/Modules.h"
#include "platform/text/Utf16.h"
#include "platform/win/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

using testing::StrEq;
using testing::ThrowsMessage;

namespace {

const std::string ResourceModulePath = VKR_RESOURCE_MODULE_PATH;

// Each step text ends in a space because the id follows at once: step "Failed to find resource. "
// with id 7 and ENOENT, which is 2 on Linux, gives "Failed to find resource. id: 7, status: 2".
std::string ExpectedError(const char* step, uint32_t id, int status)
{
    return std::string(step) + "id: " + std::to_string(id) + ", status: " + std::to_string(status);
}

} // namespace

TEST(ModulesTest, LoadsResolvesNamesAndFreesALibrary)
{
    Platform::Module module = Platform::LoadLibraryW(Platform::Utf8ToUtf16(ResourceModulePath));
    ASSERT_NE(module, nullptr);
    using Answer = int (*)();
    auto answer = reinterpret_cast<Answer>(Platform::GetProcAddress(module, "vkr_test_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(Platform::GetProcAddress(module, "vkr_no_such_function"), nullptr);
    EXPECT_EQ(Platform::GetModuleHandleA(ResourceModulePath), module);
    EXPECT_EQ(Platform::GetModuleFileNameA(module), ResourceModulePath);
    EXPECT_EQ(Platform::GetModuleFileNameW(module), Platform::Utf8ToUtf16(ResourceModulePath));

    // The handle look-up took no reference: one release unloads the library.
    EXPECT_TRUE(Platform::FreeLibrary(module));
    EXPECT_EQ(Platform::GetModuleHandleA(ResourceModulePath), nullptr);

    EXPECT_EQ(Platform::LoadLibraryA("/nonexistent/libmissing.so"), nullptr);
    EXPECT_FALSE(Platform::FreeLibrary(nullptr));
}

TEST(ModulesTest, ExecutableModuleNamesTheRunningProgram)
{
    // The kernel's link holds the resolved path, so the expected name does not depend on how the
    // test was started.
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(Platform::GetModuleFileNameA(Platform::GetExecutableModule()), executable);
    EXPECT_EQ(Platform::GetModuleFileNameA(nullptr), executable);
    EXPECT_EQ(Platform::GetModuleHandleA(""), Platform::GetExecutableModule());
}

TEST(ModulesTest, LoadResourceDataFindsEntriesByTypeAndId)
{
    Platform::Module module = Platform::LoadLibraryA(ResourceModulePath);
    ASSERT_NE(module, nullptr);
    std::vector<uint8_t> data;
    Platform::LoadResourceData(101, u"RCDATA", module, data);
    EXPECT_EQ(std::string(data.begin(), data.end()), "hello");
    // The same id under another type is a different entry, and its bytes replace the "hello" left
    // in the vector.
    Platform::LoadResourceData(101, u"PICTURE", module, data);
    EXPECT_EQ(data, (std::vector<uint8_t> { 0x89, 'P', 'N', 'G' }));

    struct Failure {
        uint32_t id;
        std::u16string type;
        Platform::Module module;
        std::string message;
    };
    const Failure failures[] = {
        { 7, u"RCDATA", module, ExpectedError("Failed to find resource. ", 7, ENOENT) },
        { 101, u"ICON", module, ExpectedError("Failed to find resource. ", 101, ENOENT) },
        { 101, u"RCDATA", nullptr, ExpectedError("Failed to find resource. ", 101, ENOENT) },
        { 102, u"RCDATA", module, ExpectedError("Failed to get resource. ", 102, ENODATA) },
        { 103, u"RCDATA", module, ExpectedError("Failed to get resource pointer. ", 103, EFAULT) },
    };
    for (const auto& f : failures) {
        // Filled beforehand to show that a failed load leaves the caller's data alone; clearing
        // the vector before the look-up would break this.
        std::vector<uint8_t> untouched { 1, 2, 3 };
        EXPECT_THAT([&] { Platform::LoadResourceData(f.id, f.type, f.module, untouched); },
            ThrowsMessage<std::runtime_error>(StrEq(f.message)));
        EXPECT_EQ(untouched, (std::vector<uint8_t> { 1, 2, 3 }));
    }
    EXPECT_TRUE(Platform::FreeLibrary(module));
}
