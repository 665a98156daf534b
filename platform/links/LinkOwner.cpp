#include "platform/links/LinkOwner.h"

#include "platform/io/FileIdentity.h"
#include "platform/io/PathJoin.h"
#include "platform/tracing/Tracer.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string OwnerPrefix = ".";
const std::string OwnerSuffix = ".owner";
// Each miss means that the holder removed the file between our open and our lock; the next open finds its successor.
constexpr int MaxReleaseRaces = 100;

} // namespace

LinkOwner::LinkOwner(const std::string& linkPath)
    : ownerPath_(OwnerFilePath(linkPath))
    , descriptor_(-1)
    , state_(Failed)
    , identity_ {}
{
    for (int attempt = 0; attempt < MaxReleaseRaces; ++attempt) {
        // Read-only is enough for the lock, and lets another user's process lock a file that this one made.
        const int descriptor = ::open(ownerPath_.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (descriptor < 0)
            return;
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            state_ = errno == EWOULDBLOCK ? HeldByAnother : Failed;
            ::close(descriptor);
            return;
        }
        struct stat locked { };
        if (::fstat(descriptor, &locked) == 0 && Platform::IdentityOfName(ownerPath_) == Platform::IdentityOf(locked)) {
            identity_ = Platform::IdentityOf(locked);
            descriptor_ = descriptor;
            state_ = Held;
            return;
        }
        ::close(descriptor);
    }
}

LinkOwner::~LinkOwner()
{
    if (state_ != Held)
        return;
    // Removed before the lock goes, so that whoever locks this file next sees that it is no longer the name's.
    if (::unlink(ownerPath_.c_str()) != 0)
        Tracer::PrintError("The owner file %s of a link cannot be removed: errno %d.", ownerPath_.c_str(), errno);
    ::close(descriptor_);
}

std::string LinkOwner::OwnerFilePath(const std::string& linkPath)
{
    const std::filesystem::path path(linkPath);
    return (path.parent_path() / (OwnerPrefix + path.filename().string() + OwnerSuffix)).string();
}

std::string LinkOwner::LinkNameOf(const std::string& ownerFileName)
{
    const size_t affixes = OwnerPrefix.size() + OwnerSuffix.size();
    if (ownerFileName.size() <= affixes || ownerFileName.compare(0, OwnerPrefix.size(), OwnerPrefix) != 0
        || ownerFileName.compare(ownerFileName.size() - OwnerSuffix.size(), OwnerSuffix.size(), OwnerSuffix) != 0)
        return std::string();
    return ownerFileName.substr(OwnerPrefix.size(), ownerFileName.size() - affixes);
}

void LinkOwner::RemoveUnheld(const std::string& folder, const std::function<bool(const std::string& name)>& isName,
    const std::function<bool(const std::string& path)>& isLeftOver, const std::function<void(const std::string& path)>& remove)
{
    // The names first: removing entries while the folder is read would skip some.
    std::set<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string entryName = isName(name) ? name : LinkNameOf(name);
        if (isName(entryName))
            names.insert(entryName);
    }
    for (const std::string& name : names) {
        const std::string path = Platform::JoinPath(folder, name);
        if (!isLeftOver(path))
            continue;
        // Held by this process, the name cannot get a new entry until the owner file is removed with it.
        const LinkOwner owner(path);
        if (owner.GetState() == Held && isLeftOver(path))
            remove(path);
    }
}
