#include "platform/links/SymbolicLinkHelper.h"

#include "platform/io/FileIdentity.h"
#include "platform/io/PathJoin.h"
#include "platform/io/UserFolders.h"
#include "platform/links/LinkOwner.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "platform/utils/ModuleFolder.h"
#include "platform/win/Files.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace {

const char* const LinkBaseName = "tmpCase";
const char* const LinksFolderName = "links";
// Where the folder beside the executable cannot be written: the user's own, with a path of plain characters.
const char* const UserLinksFolderName = "velmorakr-links";
constexpr int MaxNameRaces = 100;

// The folder that holds `folder`, a trailing separator ignored; "." for a bare name.
std::string ParentFolder(const std::string& folder)
{
    std::filesystem::path path(folder);
    if (!path.has_filename())
        path = path.parent_path();
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool CanMakeLinkIn(const std::string& folder)
{
    static std::atomic<unsigned> probeCounter { 0 };
    for (int attempt = 0; attempt < MaxNameRaces; ++attempt) {
        const std::string probe
            = Platform::JoinPath(folder, ".linkprobe_" + std::to_string(::getpid()) + "_" + std::to_string(probeCounter++));
        if (::symlink("probe", probe.c_str()) == 0)
            return ::unlink(probe.c_str()) == 0;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Relative to the links folder a relative target would point elsewhere, so the link holds the full path.
std::string AbsoluteTarget(const std::u16string& target)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(Platform::Utf16ToUtf8(target), error);
    return error ? Platform::Utf16ToUtf8(target) : absolute.string();
}

// tmpCase, tmpCase_1, tmpCase_2, ... with the extension, if any.
std::string LinkName(unsigned number, const std::string& extension)
{
    const std::string name = number == 0 ? LinkBaseName : LinkBaseName + ("_" + std::to_string(number));
    return extension.empty() ? name : name + "." + extension;
}

// Whether LinkName could have made the name.
bool IsLinkName(const std::string& name)
{
    const std::string base = LinkBaseName;
    if (name.compare(0, base.size(), base) != 0)
        return false;
    size_t position = base.size();
    if (position < name.size() && name[position] == '_') {
        const size_t digits = name.find_first_not_of("0123456789", position + 1);
        const size_t end = digits == std::string::npos ? name.size() : digits;
        if (end == position + 1 || name[position + 1] == '0')
            return false;
        position = end;
    }
    return position == name.size() || (name[position] == '.' && position + 1 < name.size());
}

bool IsSymbolicLink(const std::string& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The owner files of the links that this process made and has not deleted yet, by the owner file's identity, which
// the owner knows from the file it holds: each helper serves one operation, so the link is deleted by another helper
// than the one that made it, and the link itself may be gone by then.
class HeldOwners {
public:
    void Keep(std::unique_ptr<LinkOwner> owner)
    {
        std::lock_guard<std::mutex> guard(mutex_);
        const Platform::FileIdentity identity = owner->GetIdentity();
        owners_[identity] = std::move(owner);
    }

    // Lets go of the name of the link at the path, when this process holds it.
    void Release(const std::string& link)
    {
        const std::optional<Platform::FileIdentity> ownerFile = Platform::IdentityOfName(LinkOwner::OwnerFilePath(link));
        if (!ownerFile)
            return;
        std::unique_ptr<LinkOwner> owner;
        std::lock_guard<std::mutex> guard(mutex_);
        const auto found = owners_.find(*ownerFile);
        if (found != owners_.end()) {
            owner = std::move(found->second);
            owners_.erase(found);
        }
    }

private:
    std::mutex mutex_;
    std::map<Platform::FileIdentity, std::unique_ptr<LinkOwner>> owners_;
};

HeldOwners& OwnersOfThisProcess()
{
    static HeldOwners* const owners = new HeldOwners; // never destroyed: a link may still be deleted at exit
    return *owners;
}

} // namespace

SymbolicLinkHelper::SymbolicLinkHelper()
    : SymbolicLinkHelper(GetLinksFolder())
{
}

SymbolicLinkHelper::SymbolicLinkHelper(const std::u16string& linksFolder)
    : systemSupported_(false)
    , linksFolderAvailable_(false)
    , linksFolder_(linksFolder)
{
    // A folder the program makes is its user's alone: the links name the cases that are open.
    linksFolderAvailable_
        = Platform::FileExistsW(linksFolder_) || Platform::MakePrivateFolders(Platform::Utf16ToUtf8(linksFolder_));
    systemSupported_ = CheckSupport(linksFolder_) == Supported;
}

std::u16string SymbolicLinkHelper::CreateLink(const std::u16string& target)
{
    if (target.empty())
        throw std::runtime_error("Full case path is empty");
    if (!systemSupported_)
        throw std::runtime_error("Operation system is not supported");
    if (!linksFolderAvailable_)
        throw std::runtime_error("Failed to create folder for symbolic links");
    const std::string absoluteTarget = AbsoluteTarget(target);
    const std::string extension = Platform::Utf16ToUtf8(GetExtension(target));
    // A name is free when nothing lies at it and no running process holds its owner file: one that does is about to
    // make its link there.
    for (unsigned number = 0;; ++number) {
        const std::u16string link = Platform::JoinPath(linksFolder_, Platform::Utf8ToUtf16(LinkName(number, extension)));
        if (link.size() > Platform::MaxPath)
            throw std::runtime_error("Full file path is longer than 256 characters");
        const std::string path = Platform::Utf16ToUtf8(link);
        if (Platform::FileExistsA(path))
            continue;
        auto owner = std::make_unique<LinkOwner>(path);
        if (owner->GetState() == LinkOwner::HeldByAnother)
            continue;
        if (owner->GetState() == LinkOwner::Failed)
            break;
        if (::symlink(absoluteTarget.c_str(), path.c_str()) == 0) {
            OwnersOfThisProcess().Keep(std::move(owner));
            return link;
        }
        if (errno != EEXIST)
            break;
    }
    throw std::runtime_error("Unable to get symbolic link");
}

bool SymbolicLinkHelper::DeleteLink(const std::u16string& link)
{
    const std::string path = Platform::Utf16ToUtf8(link);
    if (Platform::IdentityOfName(path) && ::unlink(path.c_str()) != 0)
        return false;
    // A link that something else removed holds its name no longer either.
    OwnersOfThisProcess().Release(path);
    return !Platform::FileExistsA(path);
}

std::vector<std::u16string> SymbolicLinkHelper::RemoveAbandonedLinks()
{
    return RemoveAbandonedLinks(GetLinksFolder());
}

std::vector<std::u16string> SymbolicLinkHelper::RemoveAbandonedLinks(const std::u16string& linksFolder)
{
    std::vector<std::u16string> removed;
    // A file or folder of a link's name is no link of ours, nor is its owner file ours to remove.
    const auto isLeftOver = [](const std::string& link) { return !Platform::FileExistsA(link) || IsSymbolicLink(link); };
    LinkOwner::RemoveUnheld(Platform::Utf16ToUtf8(linksFolder), IsLinkName, isLeftOver, [&removed](const std::string& link) {
        if (!IsSymbolicLink(link))
            return;
        if (::unlink(link.c_str()) == 0) {
            Tracer::PrintLevel1("Removed the link %s, which no running instance held.", link.c_str());
            removed.push_back(Platform::Utf8ToUtf16(link));
        } else {
            Tracer::PrintError("The link %s, which no running instance holds, cannot be removed: errno %d.", link.c_str(), errno);
        }
    });
    return removed;
}

int SymbolicLinkHelper::CheckSupport()
{
    return CheckSupport(GetLinksFolder());
}

int SymbolicLinkHelper::CheckSupport(const std::u16string& linksFolder)
{
    const std::string folder = Platform::Utf16ToUtf8(linksFolder);
    const std::string probeFolder = Platform::FileExistsW(linksFolder) ? folder : ParentFolder(folder);
    return CanMakeLinkIn(probeFolder) ? Supported : VolumeNotSupported;
}

std::u16string SymbolicLinkHelper::GetLinksFolder()
{
    std::string folder = Platform::WritableFolderBesideExecutable(LinksFolderName);
    if (folder.empty())
        folder = Platform::PrivateSessionFolder(UserLinksFolderName, Platform::FolderEntries::OwnLinks).path;
    if (folder.empty())
        folder = Platform::JoinPath(Utilities::Common::GetModuleFolder(), LinksFolderName);
    return Platform::Utf8ToUtf16(folder);
}

bool SymbolicLinkHelper::LinksFolderNamesTaken()
{
    if (!Platform::WritableFolderBesideExecutable(LinksFolderName).empty())
        return false;
    const Platform::PrivateFolder folder = Platform::PrivateSessionFolder(UserLinksFolderName, Platform::FolderEntries::OwnLinks);
    return folder.path.empty() && folder.namesTaken;
}

std::u16string SymbolicLinkHelper::GetExtension(const std::u16string& path)
{
    const size_t dot = FindExtensionDot(path);
    return dot == std::u16string::npos ? std::u16string() : path.substr(dot + 1);
}

size_t SymbolicLinkHelper::FindExtensionDot(const std::u16string& path)
{
    for (size_t position = path.size(); position > 0; --position) {
        const char16_t character = path[position - 1];
        if (IsPathSeparator(character))
            return std::u16string::npos;
        if (IsDot(character))
            return position - 1;
    }
    return std::u16string::npos;
}

bool SymbolicLinkHelper::IsPathSeparator(char16_t character)
{
    return character == u'/' || character == u'\\';
}

bool SymbolicLinkHelper::IsDot(char16_t character)
{
    return character == u'.';
}
