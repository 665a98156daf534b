/*
 * Runs Platform::CopyFileWithProgress on real files in a temporary folder and checks what arrives
 * in the target, what the progress routine is told, and what remains after a refusal, a cancel or
 * an exception. Paths start as QString and go through Wide into the UTF-16 form that the copy
 * takes. RecordProgress is a plain function, so it finds its ProgressLog through the untyped data
 * pointer given to the copy. The last test checks the errno mapping directly, which covers codes
 * that are hard to provoke with real files.
 */
#include "platform/win/FileCopy.h"
#include "platform/text/Utf16.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

using Platform::Utf8ToUtf16;

namespace {

std::u16string Wide(const QString& text)
{
    return Utf8ToUtf16(text.toStdString());
}

std::string ReadFile(const QString& path)
{
    // A file that can't be opened reads as an empty string, so a missing target shows up as a
    // failed comparison.
    std::ifstream file(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFile(const QString& path, const std::string& content)
{
    // The temporary stream is closed at the end of this statement, so the content has left its
    // buffer before the next call; an existing file is truncated.
    std::ofstream(path.toStdString(), std::ios::binary) << content;
}

struct ProgressLog {
    std::vector<std::pair<uint64_t, uint64_t>> calls;
    // Counts from 1. The default is a number of calls no copy reaches, so nothing is cancelled
    // unless a test sets it.
    size_t cancelAtCall = SIZE_MAX;
};

Platform::CopyProgressAnswer RecordProgress(uint64_t total, uint64_t copied, void* data)
{
    auto* log = static_cast<ProgressLog*>(data);
    // The entry is added before the size is compared, so the call that cancels is itself in the
    // log.
    log->calls.emplace_back(total, copied);
    return log->calls.size() == log->cancelAtCall ? Platform::CopyProgressAnswer::Cancel : Platform::CopyProgressAnswer::Continue;
}

// Larger than one copy chunk, so that progress arrives more than once.
std::string LargeContent()
{
    std::string content(2500000, '\0');
    // The pattern repeats every 251 bytes, a prime, so a chunk written twice or at an offset
    // shifted by a power of two gives different bytes and fails the comparison.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7 % 251);
    return content;
}

} // namespace

TEST(FileCopyTest, CopiesTheBytesAndReportsRisingProgress)
{
    TempFolder temp;
    const std::string content = LargeContent();
    WriteFile(temp.File("source.kr"), content);
    ProgressLog log;
    // The flag does no harm here because the target is new; its Cyrillic name also takes the path
    // conversion beyond ASCII.
    EXPECT_EQ(Platform::CopyFileWithProgress(
                  Wide(temp.File("source.kr")), Wide(temp.File("копия.kr")), &RecordProgress, &log, Platform::CopyFailIfExists),
        Platform::CopySucceeded);
    EXPECT_EQ(ReadFile(temp.File("копия.kr")), content);
    // Fatal, because back() below needs an entry; two entries also make sure that at least one
    // pair is compared for rising counts.
    ASSERT_GE(log.calls.size(), 2u);
    for (size_t i = 0; i < log.calls.size(); ++i) {
        EXPECT_EQ(log.calls[i].first, content.size());
        if (i > 0) {
            EXPECT_GT(log.calls[i].second, log.calls[i - 1].second);
        }
    }
    EXPECT_EQ(log.calls.back().second, content.size());
}

TEST(FileCopyTest, OverwritesOnlyWithoutFailIfExists)
{
    TempFolder temp;
    WriteFile(temp.File("source"), "new");
    // Longer than the new content on purpose: a copy that wrote over it without truncating would
    // leave "new and longer".
    WriteFile(temp.File("target"), "old and longer");
    EXPECT_EQ(Platform::CopyFileWithProgress(
                  Wide(temp.File("source")), Wide(temp.File("target")), nullptr, nullptr, Platform::CopyFailIfExists),
        Platform::CopyFailed);
    EXPECT_EQ(ReadFile(temp.File("target")), "old and longer");
    EXPECT_EQ(Platform::CopyFileWithProgress(Wide(temp.File("source")), Wide(temp.File("target")), nullptr, nullptr, 0),
        Platform::CopySucceeded);
    EXPECT_EQ(ReadFile(temp.File("target")), "new");
}

// A copy holds evidence: it is the user's alone whatever the umask and the source's mode, also where it replaces a
// file; a refused copy onto the source itself leaves the source's mode alone.
TEST(FileCopyTest, TheCopyIsTheUsersAloneWhateverTheUmaskAndTheSourcesMode)
{
    for (const mode_t mask : TestedUmasks) {
        for (const bool replacing : { false, true }) {
            SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << mask << (replacing ? ", replacing" : ", new"));
            TempFolder temp;
            WriteFile(temp.File("source"), "evidence");
            // chmod sets the exact mode, which the umask would reduce at creation. 0644 differs
            // from the expected 0600, so a copy that took over the source's mode would fail.
            ASSERT_EQ(::chmod(temp.FileUtf8("source").c_str(), 0644), 0);
            if (replacing) {
                WriteFile(temp.File("target"), "old");
                // A replacement that kept the old target's mode would show 0666 below.
                ASSERT_EQ(::chmod(temp.FileUtf8("target").c_str(), 0666), 0);
            }
            // Set after the files are prepared, so their setup doesn't depend on the tested mask;
            // declared after temp, so it is destroyed before the folder is.
            const ScopedUmask umask(mask);
            ASSERT_EQ(Platform::CopyFileWithProgress(Wide(temp.File("source")), Wide(temp.File("target")), nullptr, nullptr, 0),
                Platform::CopySucceeded);
            EXPECT_EQ(PermissionsOf(temp.FileUtf8("target")), 0600);
            EXPECT_EQ(ReadFile(temp.File("target")), "evidence");
            EXPECT_EQ(Platform::CopyFileWithProgress(Wide(temp.File("source")), Wide(temp.File("source")), nullptr, nullptr, 0),
                Platform::CopyFailed);
            EXPECT_EQ(PermissionsOf(temp.FileUtf8("source")), 0644);
        }
    }
}

TEST(FileCopyTest, FailuresMapToTheirResultsAndLeaveNoPartialTarget)
{
    TempFolder temp;
    WriteFile(temp.File("source"), LargeContent());
    const std::u16string source = Wide(temp.File("source"));
    struct Case {
        const char* what;
        std::u16string target;
        uint32_t flags;
        int result;
    };
    // Each row fails at another point. /dev/full can be opened but refuses written data with
    // ENOSPC, sysfs takes no new files even from root, and a missing parent folder gives ENOENT,
    // which has no result of its own.
    const Case cases[] = {
        { "a full disk", u"/dev/full", 0, Platform::CopyDiskFull },
        { "a read-only system folder", u"/sys/vkr-copy-target", 0, Platform::CopyAccessDenied },
        { "a missing folder", Wide(temp.File("missing/target")), 0, Platform::CopyFailed },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Platform::CopyFileWithProgress(source, c.target, nullptr, nullptr, c.flags), c.result) << c.what;
    struct stat device { };
    // This matters when the tests run as root, who could unlink the device node while cleaning up
    // a partial target.
    EXPECT_EQ(::stat("/dev/full", &device), 0) << "a device target is never removed";

    // Here the target's folder is writable, so a copy that created the target before looking at
    // the source would leave an empty file.
    EXPECT_EQ(Platform::CopyFileWithProgress(Wide(temp.File("missing")), Wide(temp.File("target")), nullptr, nullptr, 0),
        Platform::CopyFailed);
    EXPECT_FALSE(QFile::exists(temp.File("target")));
}

TEST(FileCopyTest, CancelledCopyRemovesItsTarget)
{
    TempFolder temp;
    WriteFile(temp.File("source"), LargeContent());
    ProgressLog log;
    log.cancelAtCall = 1;
    EXPECT_EQ(Platform::CopyFileWithProgress(Wide(temp.File("source")), Wide(temp.File("target")), &RecordProgress, &log, 0),
        Platform::CopyFailed);
    // The source is larger than one chunk, so a copy that ignored the answer would call again.
    EXPECT_EQ(log.calls.size(), 1u);
    EXPECT_FALSE(QFile::exists(temp.File("target")));
}

TEST(FileCopyTest, AThrowingProgressRoutineLeavesNoTarget)
{
    TempFolder temp;
    WriteFile(temp.File("source"), LargeContent());
    // The lambda captures nothing and so converts to a function pointer; it ignores its data,
    // which is why null is passed below.
    const auto throwing
        = [](uint64_t, uint64_t, void*) -> Platform::CopyProgressAnswer { throw std::runtime_error("dialog gone"); };
    EXPECT_THROW(Platform::CopyFileWithProgress(Wide(temp.File("source")), Wide(temp.File("target")), throwing, nullptr, 0),
        std::runtime_error);
    // Leaving by an exception skips the normal return path, so the target must be removed while
    // the stack unwinds or before a rethrow.
    EXPECT_FALSE(QFile::exists(temp.File("target")));
}

TEST(FileCopyTest, CopyOntoItselfKeepsTheSource)
{
    TempFolder temp;
    WriteFile(temp.File("case.kr"), "evidence");
    // The two paths differ as text but lead to one file, so comparing names isn't enough; opening
    // the link for writing with truncation would empty the source before it is read.
    ASSERT_TRUE(QFile::link(temp.File("case.kr"), temp.File("link.kr")));
    EXPECT_EQ(Platform::CopyFileWithProgress(Wide(temp.File("case.kr")), Wide(temp.File("link.kr")), nullptr, nullptr, 0),
        Platform::CopyFailed);
    EXPECT_EQ(ReadFile(temp.File("case.kr")), "evidence");
}

TEST(FileCopyTest, ErrnoMapsToResultCodes)
{
    // Several codes share a result, and ECANCELED gives the same plain failure that the cancelled
    // copy above returns.
    const std::pair<int, int> cases[] = {
        { ENOSPC, Platform::CopyDiskFull },
        { EDQUOT, Platform::CopyDiskFull },
        { EACCES, Platform::CopyAccessDenied },
        { EPERM, Platform::CopyAccessDenied },
        { EROFS, Platform::CopyAccessDenied },
        { ENOENT, Platform::CopyFailed },
        { EIO, Platform::CopyFailed },
        { ECANCELED, Platform::CopyFailed },
    };
    for (const auto& [error, result] : cases)
        EXPECT_EQ(Platform::CopyResultFromErrno(error), result) << error;
}
