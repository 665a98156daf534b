#include "autodetect/linux/FolderWatch.h"

#include "platform/io/PathJoin.h"
#include "platform/tracing/Tracer.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Autodetect {

namespace {

    // A file counts once it is complete: written and closed, or moved in whole. A symbolic link and a further name
    // of an existing file (a hard link) are complete when they are made, which is all the notice they give.
    constexpr uint32_t AppearEvents = IN_CLOSE_WRITE | IN_MOVED_TO;
    constexpr uint32_t DisappearEvents = IN_DELETE | IN_MOVED_FROM;

    // A file that is being written has one name; one made with a further name of its own is a hard link.
    bool IsCompleteWhenMade(const std::string& path)
    {
        struct stat status { };
        return ::lstat(path.c_str(), &status) == 0
            && (S_ISLNK(status.st_mode) || (S_ISREG(status.st_mode) && status.st_nlink > 1));
    }

    // The changes of a buffer of inotify events about the folder; a lost-events notice is logged.
    std::vector<FolderWatch::Change> ParseEvents(const std::string& folder, const char* buffer, size_t length)
    {
        std::vector<FolderWatch::Change> changes;
        size_t offset = 0;
        while (offset + sizeof(inotify_event) <= length) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof event;
            offset += sizeof event + event.len;
            if (offset > length)
                break;
            if (event.mask & IN_Q_OVERFLOW)
                Tracer::PrintErrorSync("ERROR: Changes in %s were lost", folder.c_str());
            // The name field is padded with null characters.
            const std::string file = event.len > 0 ? std::string(name, strnlen(name, event.len)) : std::string();
            if (file.empty() || (event.mask & IN_ISDIR))
                continue;
            const std::string path = Platform::JoinPath(folder, file);
            if ((event.mask & AppearEvents) || ((event.mask & IN_CREATE) && IsCompleteWhenMade(path)))
                changes.push_back(FolderWatch::Change { true, path });
            else if (event.mask & DisappearEvents)
                changes.push_back(FolderWatch::Change { false, path });
        }
        return changes;
    }

    std::runtime_error CannotWatch(const std::string& folder)
    {
        return std::runtime_error("Cannot watch " + folder + " (" + std::strerror(errno) + ")");
    }

} // namespace

FolderWatch::FolderWatch(const std::string& folder)
    : folder_(folder)
    , inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC), AutoHandle::Unchecked {})
{
    if (inotify_.Get() == AutoHandle::InvalidHandle)
        throw CannotWatch(folder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (::inotify_add_watch(inotify_.Get(), folder.c_str(), AppearEvents | IN_CREATE | DisappearEvents | IN_ONLYDIR) < 0)
        throw CannotWatch(folder);
}

std::vector<FolderWatch::Change> FolderWatch::ReadChanges()
{
    std::vector<Change> changes;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t count = ::read(inotify_.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return changes;
        const auto parsed = ParseEvents(folder_, buffer, static_cast<size_t>(count));
        changes.insert(changes.end(), parsed.begin(), parsed.end());
    }
}

} // namespace Autodetect
