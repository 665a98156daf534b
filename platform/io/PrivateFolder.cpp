#include "platform/io/PrivateFolder.h"

#include "platform/io/PathJoin.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {
namespace {

    // How many numbered names follow a taken one before a fresh folder is made.
    constexpr int NumberedNames = 100;
    // mkdtemp's six characters, which a numbered name never has.
    constexpr size_t FreshSuffixLength = 6;

    class Descriptor {
    public:
        explicit Descriptor(int descriptor)
            : descriptor_(descriptor)
        {
        }
        ~Descriptor()
        {
            if (descriptor_ >= 0)
                ::close(descriptor_);
        }
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int Get() const { return descriptor_; }

    private:
        int descriptor_;
    };

    bool IsPrivateEntry(const struct stat& status, FolderEntries entries)
    {
        if (status.st_uid != ::geteuid())
            return false;
        if (S_ISLNK(status.st_mode) && entries == FolderEntries::NoLinks)
            return false;
        // A second name of a file would lead a write here to a file elsewhere.
        return S_ISDIR(status.st_mode) || status.st_nlink == 1;
    }

    // The folder's own entries only: neither the engine nor the program writes deeper.
    bool HoldsOnlyPrivateEntries(int folder, FolderEntries entries)
    {
        const int listingDescriptor = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (listingDescriptor < 0)
            return false;
        DIR* listing = ::fdopendir(listingDescriptor);
        if (!listing) {
            ::close(listingDescriptor);
            return false;
        }
        bool clean = true;
        while (clean) {
            errno = 0;
            const dirent* entry = ::readdir(listing);
            if (!entry) {
                clean = errno == 0;
                break;
            }
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            struct stat status { };
            if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
                // Removed since it was listed (the engine ends its own files) is no entry.
                clean = errno == ENOENT;
                continue;
            }
            clean = IsPrivateEntry(status, entries);
        }
        ::closedir(listing);
        return clean;
    }

    // The names of mkdtemp's folders made from `base`, in name order.
    std::vector<std::string> FreshFolders(const std::string& base)
    {
        const size_t slash = base.rfind('/');
        const std::string parent = slash == 0 ? "/" : base.substr(0, slash);
        const std::string stem = base.substr(slash + 1) + "-";
        std::vector<std::string> folders;
        DIR* listing = ::opendir(parent.c_str());
        if (!listing)
            return folders;
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name.size() == stem.size() + FreshSuffixLength && name.compare(0, stem.size(), stem) == 0
                && std::all_of(name.begin() + static_cast<long>(stem.size()), name.end(),
                    [](char character) { return std::isalnum(static_cast<unsigned char>(character)) != 0; }))
                folders.push_back(JoinPath(parent, name));
        }
        ::closedir(listing);
        std::sort(folders.begin(), folders.end());
        return folders;
    }

    std::string FirstPrivateFreshFolder(const std::string& base, FolderEntries entries)
    {
        for (const std::string& folder : FreshFolders(base)) {
            if (IsPrivateFolderOfThisUser(folder, entries))
                return folder;
        }
        return {};
    }

    // Past every numbered name: a folder that mkdtemp made before, or a fresh one. Two starts that make one each at
    // the same moment both take the first in name order.
    std::string FreshFolder(const std::string& base, FolderEntries entries)
    {
        const std::string found = FirstPrivateFreshFolder(base, entries);
        if (!found.empty())
            return found;
        std::string pattern = base + "-" + std::string(FreshSuffixLength, 'X');
        if (!::mkdtemp(pattern.data()))
            return {};
        return FirstPrivateFreshFolder(base, entries);
    }

} // namespace

bool IsPrivateFolderOfThisUser(const std::string& path, FolderEntries entries)
{
    // Opened without following a link, so that every check applies to the very folder found.
    const Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0)
        return false;
    struct stat status { };
    return ::fstat(folder.Get(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()
        && (status.st_mode & 07777) == 0700 && HoldsOnlyPrivateEntries(folder.Get(), entries);
}

PrivateFolder PrivateFolderAt(const std::string& base, FolderEntries entries)
{
    PrivateFolder result;
    if (base.empty() || base.front() != '/')
        return result;
    for (int number = 0; number <= NumberedNames; ++number) {
        const std::string path = number == 0 ? base : base + "-" + std::to_string(number);
        // A name that cannot be made (a missing or closed parent, a full file system) ends the search: no other can.
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
            return result;
        if (IsPrivateFolderOfThisUser(path, entries)) {
            result.path = path;
            return result;
        }
        result.namesTaken = true;
    }
    result.path = FreshFolder(base, entries);
    return result;
}

} // namespace Platform
