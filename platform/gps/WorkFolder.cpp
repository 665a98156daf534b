/*
 * Makes a folder under the temporary folder and empties a given folder of its files. Names are
 * held as UTF-16 and converted to UTF-8 for the file system calls, whose failures are not reported
 * to the caller.
 */
#include "platform/gps/WorkFolder.h"

#include "platform/io/PathJoin.h"
#include "platform/text/Utf16.h"
#include "platform/win/Files.h"

#include <dirent.h>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace Utils {

std::u16string MakeTempSubfolder(const std::u16string& name)
{
    std::u16string path;
    try {
        path = Platform::JoinPath(Platform::GetSystemTempPath(), name);
    } catch (const std::runtime_error&) {
        return name;
    }
    std::error_code error;
    // The error_code form does not throw when creation fails; the path is returned either way.
    std::filesystem::create_directory(Platform::Utf16ToUtf8(path), error);
    return path;
}

bool DeleteFolderFiles(const std::u16string& folder)
{
    const std::string path = Platform::Utf16ToUtf8(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(path.c_str()), &::closedir);
    // rmdir removes a folder only when it is empty.
    if (!listing) {
        ::rmdir(path.c_str());
        return true;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string entryName = entry->d_name;
        // unlink does not remove folders on Linux, which is what keeps sub-folders in place.
        if (entryName != "." && entryName != "..")
            ::unlink(Platform::JoinPath(path, entryName).c_str());
    }
    return true;
}

} // namespace Utils
