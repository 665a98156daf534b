/*
 * Checks the Platform file helpers against real files and folders: existence, size, deletion with
 * retries, the current directory and temporary names. Expected paths are built from TempFolder and
 * converted by Wide to the UTF-16 form that most helpers take. The current directory and the
 * environment belong to the whole process, so the tests that change them put them back, the latter
 * through ScopedEnvironment.
 */
#include "platform/win/Files.h"
#include "platform/text/Utf16.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

using Platform::Utf16ToUtf8;
using Platform::Utf8ToUtf16;
using testing::StrEq;
using testing::ThrowsMessage;

namespace {

std::u16string Wide(const QString& text)
{
    return Utf8ToUtf16(text.toStdString());
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// Sets an environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value)
        : name_(name)
    {
        const char* old = std::getenv(name);
        // Kept apart from old_, because a variable that was set to an empty string must come back
        // empty and not unset.
        hadValue_ = old != nullptr;
        if (hadValue_)
            old_ = old;
        // A null value unsets the variable. The old value was copied first, since this call may
        // invalidate the pointer from getenv.
        value != nullptr ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnvironment() { hadValue_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

private:
    // Not copied, so the name must outlive this object, as a string literal does.
    const char* name_;
    bool hadValue_ = false;
    std::string old_;
};

} // namespace

TEST(FilesTest, Existence)
{
    TempFolder temp;
    const std::string file = temp.FileUtf8("file");
    WriteFile(file, "x");
    // The link leads nowhere, yet it is expected to exist below: the check is on the entry itself,
    // not on what it points to.
    ASSERT_EQ(::symlink("/nonexistent/target", temp.FileUtf8("dangling").c_str()), 0);
    EXPECT_TRUE(Platform::FileExistsA(file));
    EXPECT_TRUE(Platform::FileExistsW(Wide(temp.Path())));
    EXPECT_TRUE(Platform::FileExistsW(Wide(temp.File("dangling"))));
    EXPECT_FALSE(Platform::FileExistsA(temp.FileUtf8("missing")));
}

TEST(FilesTest, CurrentDirectoryRoundTripsAndReportsTheSizeItNeeds)
{
    TempFolder temp;
    char original[4096] = {};
    ASSERT_NE(::getcwd(original, sizeof original), nullptr);
    const std::u16string folder = Wide(temp.Path());
    ASSERT_TRUE(Platform::SetCurrentDirectoryW(folder));
    char16_t tiny[2] = { u'#', u'#' };
    // A buffer that is too small stays untouched and the result is the size needed with the
    // terminating zero; a fitting one gives the length without it. For a path of 7 units that is
    // 8, then 7.
    EXPECT_EQ(Platform::GetCurrentDirectoryW(2, tiny), folder.size() + 1);
    EXPECT_EQ(tiny[0], u'#');
    // Exactly the size reported above, so the tightest fit must succeed; the comparison below
    // includes the terminating zero.
    std::u16string buffer(folder.size() + 1, u'#');
    EXPECT_EQ(Platform::GetCurrentDirectoryW(static_cast<uint32_t>(buffer.size()), buffer.data()), folder.size());
    EXPECT_EQ(buffer, folder + u'\0');
    EXPECT_FALSE(Platform::SetCurrentDirectoryW(folder + u"/missing"));
    // Has to come before temp is destroyed, or the process would be left in a removed folder.
    ASSERT_EQ(::chdir(original), 0);
}

TEST(FilesTest, QueryFileSizeOfFilesOnly)
{
    TempFolder temp;
    WriteFile(temp.FileUtf8("five"), "12345");
    // 99 is no expected result, so the checks for 0 show that a failed query resets the size.
    uint64_t size = 99;
    EXPECT_TRUE(Platform::QueryFileSize(Wide(temp.File("five")), size));
    EXPECT_EQ(size, 5u);
    size = 99;
    EXPECT_FALSE(Platform::QueryFileSize(Wide(temp.File("missing")), size));
    EXPECT_EQ(size, 0u);
    size = 99;
    EXPECT_FALSE(Platform::QueryFileSize(Wide(temp.Path()), size));
    EXPECT_EQ(size, 0u);
}

TEST(FilesTest, DeleteFileWithRetryDeletesOrGivesUpAfterAHundredTries)
{
    TempFolder temp;
    std::vector<uint32_t> pauses;
    // Records each pause instead of waiting; 100 pauses of 500 ms would otherwise take 50 seconds.
    const auto countPause = [&pauses](uint32_t milliseconds) { pauses.push_back(milliseconds); };
    WriteFile(temp.FileUtf8("doomed"), "x");
    EXPECT_TRUE(Platform::DeleteFileWithRetry(Wide(temp.File("doomed")), countPause));
    EXPECT_FALSE(QFile::exists(temp.File("doomed")));
    EXPECT_TRUE(pauses.empty());

    EXPECT_THAT([&] { Platform::DeleteFileWithRetry(Wide(temp.File("missing")), countPause); },
        ThrowsMessage<std::runtime_error>(StrEq("Can't delete file")));
    EXPECT_EQ(pauses, std::vector<uint32_t>(100, 500));
}

// One temporary folder everywhere: $TMPDIR when that folder can be used, else /tmp, whatever the variable holds.
TEST(FilesTest, SystemTempPathIsTmpdirWhereThatFolderCanBeUsedElseTmp)
{
    TempFolder temp;
    WriteFile(temp.FileUtf8("file"), "x");
    // The expected folder ends in a slash although the variable is given without one. A value that
    // is missing on disk, not a folder or not absolute falls back to /tmp/.
    const struct {
        const char* name;
        std::string tmpdir; // unset when empty
        std::u16string folder;
    } cases[] = {
        { "unset", {}, u"/tmp/" },
        { "a folder", temp.Path().toStdString(), Wide(temp.Path()) + u"/" },
        { "a folder that is gone", temp.FileUtf8("missing"), u"/tmp/" },
        { "a file", temp.FileUtf8("file"), u"/tmp/" },
        { "a relative path", "relative", u"/tmp/" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so both calls below see the same value and the next row
        // starts from the original one.
        ScopedEnvironment tmpdir("TMPDIR", c.tmpdir.empty() ? nullptr : c.tmpdir.c_str());
        EXPECT_EQ(Platform::GetSystemTempPath(), c.folder);
        EXPECT_EQ(Platform::NameSystemTempPath(), c.folder);
    }
}

TEST(FilesTest, CreateTempFileNameCreatesADistinctEmptyFile)
{
    TempFolder temp;
    const std::u16string folder = Wide(temp.Path());
    const std::u16string first = Platform::CreateTempFileName(folder, u"kase");
    const std::u16string second = Platform::CreateTempFileName(folder, u"kase");
    EXPECT_NE(first, second);
    for (const auto& path : { first, second }) {
        // Only the first three letters of "kase" go into the name. rfind with position 0 tests for
        // a prefix.
        EXPECT_EQ(path.rfind(folder + u"/kas", 0), 0u) << Utf16ToUtf8(path);
        EXPECT_EQ(path.substr(path.size() - 4), u".tmp");
        uint64_t size = 99;
        // Success here shows that the file was really created, not just a free name chosen.
        EXPECT_TRUE(Platform::QueryFileSize(path, size));
        EXPECT_EQ(size, 0u);
    }
    EXPECT_THAT([&] { Platform::CreateTempFileName(folder + u"/missing", u"kase"); },
        ThrowsMessage<std::runtime_error>(StrEq("Unable to create the temporary file.")));
    // The folder alone is within the limit; a separator, three letters and ".tmp" add at least 8
    // units and take it at least 5 past MaxPath. The folder doesn't exist either, so the message
    // shows that the length is checked first.
    const std::u16string longFolder(Platform::MaxPath - 3, u'a');
    EXPECT_THAT([&] { Platform::CreateTempFileName(longFolder, u"kase"); },
        ThrowsMessage<std::runtime_error>(StrEq("Unable to create the temporary file because file path is more than MAX_PATH.")));
}
