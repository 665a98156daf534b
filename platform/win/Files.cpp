/*
 * Wraps POSIX file calls for callers that hold UTF-16 paths, converting each path to UTF-8 before
 * the system sees it. The queries and the change of folder report failure through their result,
 * while deleting, checking the temporary folder and creating a temporary file throw. The current
 * folder belongs to the whole process, so changing it alters how relative paths resolve for the
 * other functions here, on every thread.
 */
#include "platform/win/Files.h"

#include "platform/io/PathJoin.h"
#include "platform/io/UserFolders.h"
#include "platform/sync/AutoHandle.h"
#include "platform/text/Utf16.h"
#include "platform/win/Time.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

bool FileExistsA(const std::string& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0;
}

bool FileExistsW(const std::u16string& path)
{
    return FileExistsA(Utf16ToUtf8(path));
}

bool SetCurrentDirectoryW(const std::u16string& folder)
{
    return ::chdir(Utf16ToUtf8(folder).c_str()) == 0;
}

uint32_t GetCurrentDirectoryW(uint32_t bufferLength, char16_t* buffer)
{
    std::vector<char> current(PATH_MAX);
    if (::getcwd(current.data(), current.size()) == nullptr)
        return 0;
    const std::u16string folder = Utf8ToUtf16(current.data());
    // The extra unit is for the terminating 0. For "/tmp", a bufferLength of 4 returns 5 and
    // writes nothing, while 5 returns 4, so a nonzero result below bufferLength means the text was
    // copied.
    if (buffer == nullptr || bufferLength < folder.size() + 1)
        return static_cast<uint32_t>(folder.size() + 1);
    // The string's copy adds no terminator, hence the separate write after it.
    folder.copy(buffer, folder.size());
    buffer[folder.size()] = 0;
    return static_cast<uint32_t>(folder.size());
}

bool QueryFileSize(const std::u16string& path, uint64_t& size)
{
    size = 0;
    AutoHandle file(::open(Utf16ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC), AutoHandle::Unchecked());
    struct stat status { };
    // Asking the open descriptor rather than the path again ties the folder check and the size to
    // the same file, even if the name is replaced meanwhile.
    if (file.Get() == AutoHandle::InvalidHandle || ::fstat(file.Get(), &status) != 0 || S_ISDIR(status.st_mode))
        return false;
    size = static_cast<uint64_t>(status.st_size);
    return true;
}

bool DeleteFileWithRetry(const std::u16string& path, const std::function<void(uint32_t)>& pause)
{
    constexpr int Attempts = 100;
    constexpr uint32_t PauseMilliseconds = 500;
    const std::string narrowPath = Utf16ToUtf8(path);
    int descriptor = AutoHandle::InvalidHandle;
    // Opening is only a probe that the file can be reached. Every failure is retried alike, so a
    // file that does not exist also costs the full 100 pauses of 500 ms, about 50 seconds, before
    // the throw.
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        descriptor = ::open(narrowPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor != AutoHandle::InvalidHandle)
            break;
        if (pause)
            pause(PauseMilliseconds);
        else
            Sleep(PauseMilliseconds);
    }
    // The order matters: the probe's descriptor is closed first, and unlink runs only if both
    // earlier tests passed.
    if (descriptor == AutoHandle::InvalidHandle || ::close(descriptor) != 0 || ::unlink(narrowPath.c_str()) != 0)
        throw std::runtime_error("Can't delete file");
    return true;
}

std::u16string NameSystemTempPath()
{
    return Utf8ToUtf16(JoinPath(TemporaryFolder(), ""));
}

std::u16string GetSystemTempPath()
{
    const std::string folder = TemporaryFolder();
    struct stat status { };
    // stat follows symbolic links, so a link that leads to a folder is accepted.
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw std::runtime_error("Could not get system temp path");
    return Utf8ToUtf16(JoinPath(folder, ""));
}

std::u16string CreateTempFileName(const std::u16string& folder, const std::u16string& prefix)
{
    if (folder.size() + prefix.size() + 1 > MaxPath)
        throw std::runtime_error("Unable to create the temporary file because file path is more than MAX_PATH.");
    static const std::string Extension = ".tmp";
    std::string pattern = Utf16ToUtf8(JoinPath(folder, prefix.substr(0, 3))) + "XXXXXX" + Extension;
    // mkostemps replaces the six X in place, so pattern holds the real name afterwards. The suffix
    // length, 4 for ".tmp", tells it where the X end; a prefix "report" gives a name like
    // "repXXXXXX.tmp" with the X filled in.
    AutoHandle file(::mkostemps(pattern.data(), static_cast<int>(Extension.size()), O_CLOEXEC), AutoHandle::Unchecked());
    if (file.Get() == AutoHandle::InvalidHandle)
        throw std::runtime_error("Unable to create the temporary file.");
    return Utf8ToUtf16(pattern);
}

} // namespace Platform
