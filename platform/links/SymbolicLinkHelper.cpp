#include "platform/links/SymbolicLinkHelper.h"

#include "platform/io/PathJoin.h"
#include "platform/text/Utf16.h"
#include "platform/utils/ModuleFolder.h"
#include "platform/win/Files.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace {

const char16_t* const LinkBaseName = u"tmpCase";
const char* const LinksFolderName = "links";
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
    static std::atomic<unsigned> probeCounter{0};
    for (int attempt = 0; attempt < MaxNameRaces; ++attempt) {
        const std::string probe = Platform::JoinPath(
            folder, ".linkprobe_" + std::to_string(::getpid()) + "_" + std::to_string(probeCounter++));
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

} // namespace

SymbolicLinkHelper::SymbolicLinkHelper() : SymbolicLinkHelper(GetLinksFolder())
{
}

SymbolicLinkHelper::SymbolicLinkHelper(const std::u16string& linksFolder)
    : systemSupported_(false), linksFolderAvailable_(false), linksFolder_(linksFolder)
{
    linksFolderAvailable_ = Platform::FileExistsW(linksFolder_) || Platform::MakeDirectoryW(linksFolder_);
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
    // Another process may take the same free name between the choice and the link: choose again.
    for (int attempt = 0; attempt < MaxNameRaces; ++attempt) {
        const std::u16string link = Platform::MakeUniqueFilePath(linksFolder_, LinkBaseName, GetExtension(target));
        if (::symlink(absoluteTarget.c_str(), Platform::Utf16ToUtf8(link).c_str()) == 0)
            return link;
        if (errno != EEXIST)
            break;
    }
    throw std::runtime_error("Unable to get symbolic link");
}

bool SymbolicLinkHelper::DeleteLink(const std::u16string& link)
{
    if (!Platform::FileExistsW(link))
        return true;
    return ::unlink(Platform::Utf16ToUtf8(link).c_str()) == 0;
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
    return Platform::Utf8ToUtf16(Platform::JoinPath(Utilities::Common::GetModuleFolder(), LinksFolderName));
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
