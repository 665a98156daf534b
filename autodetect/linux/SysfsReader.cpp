/*
 * Turns sysfs folders, attribute files and links into strings, lists and optional values.
 * Attribute and uevent lookups share one file reader and report a missing file as no value,
 * whereas listing or resolving a folder throws on failure. The ancestor search builds on both: it
 * resolves the folder first, then climbs and asks each level's uevent file.
 */
#include "autodetect/linux/SysfsReader.h"

#include "platform/io/PathJoin.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace Autodetect {

namespace {

    std::string TrimRight(std::string text)
    {
        const auto end = text.find_last_not_of(" \t\r\n");
        // Text of blanks alone has no last character to keep and is erased from position 0.
        text.erase(end == std::string::npos ? 0 : end + 1);
        return text;
    }

    std::optional<std::string> ReadFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return std::nullopt;
        std::ostringstream content;
        content << file.rdbuf();
        // The file's state is tested, not that of `content`: inserting an empty buffer sets the
        // fail bit of `content`, yet an empty file should give an empty string, not none.
        if (file.bad())
            return std::nullopt;
        return content.str();
    }

} // namespace

SysfsReader::SysfsReader(std::string root)
    : root_(std::move(root))
{
}

std::string SysfsReader::PathOf(const std::string& relative) const
{
    return Platform::JoinPath(root_, relative);
}

std::optional<std::string> SysfsReader::ReadAttribute(const std::string& folder, const std::string& name) const
{
    auto content = ReadFile(Platform::JoinPath(folder, name));
    if (!content)
        return std::nullopt;
    return TrimRight(std::move(*content));
}

std::optional<std::string> SysfsReader::ReadUeventValue(const std::string& folder, const std::string& key) const
{
    const auto content = ReadFile(Platform::JoinPath(folder, "uevent"));
    if (!content)
        return std::nullopt;
    std::istringstream lines(*content);
    // The equals sign belongs to the prefix, so that a longer key that starts with the same
    // letters does not match.
    const std::string prefix = key + "=";
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, prefix.size(), prefix) == 0)
            return TrimRight(line.substr(prefix.size()));
    return std::nullopt;
}

std::string SysfsReader::LinkTargetName(const std::string& folder, const std::string& link) const
{
    std::error_code error;
    // Only the link's own text is read, so a target "../../bus/usb" gives "usb" even where that
    // path does not exist.
    const fs::path target = fs::read_symlink(Platform::JoinPath(folder, link), error);
    return error ? std::string() : target.filename().string();
}

std::vector<std::string> SysfsReader::ListFolders(const std::string& folder) const
{
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // An entry whose kind cannot be read is skipped; its separate error code keeps it from
        // ending the loop and failing the listing.
        std::error_code kindError;
        if (entry->is_directory(kindError))
            names.push_back(entry->path().filename().string());
    }
    if (error)
        throw std::runtime_error("Can't read the folder " + folder + ": " + error.message());
    // Directory order is unspecified; sorting by bytes makes it repeatable, with "sdaa" before
    // "sdb".
    std::sort(names.begin(), names.end());
    return names;
}

std::string SysfsReader::CanonicalFolder(const std::string& folder) const
{
    std::error_code error;
    const fs::path canonical = fs::canonical(folder, error);
    if (error)
        throw std::runtime_error("Can't resolve the folder " + folder + ": " + error.message());
    return canonical.string();
}

std::optional<std::string> SysfsReader::FindAncestorWithUevent(
    const std::string& folder, const std::string& key, const std::string& value) const
{
    std::error_code error;
    // The root is resolved too, or the comparison below would miss it when it is reached through a
    // link.
    const fs::path root = fs::canonical(root_, error);
    if (error)
        return std::nullopt;
    // Entries of block/ are usually links, and only the resolved path has the device's real
    // parents above it. The has_relative_path test ends the climb at "/", which is its own parent.
    for (fs::path current(CanonicalFolder(folder)); current.has_relative_path() && current != root;
         current = current.parent_path()) {
        if (ReadUeventValue(current.string(), key) == value)
            return current.string();
    }
    return std::nullopt;
}

} // namespace Autodetect
