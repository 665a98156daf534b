#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Autodetect {

// Reads device folders and attributes of a sysfs tree. The root folder is a parameter so that a
// fixture tree can stand in for /sys; libudev always reads the live one.
class SysfsReader {
public:
    explicit SysfsReader(std::string root = "/sys");

    const std::string& Root() const { return root_; }
    // The folder or file `relative` below the root.
    std::string PathOf(const std::string& relative) const;

    // The attribute's text without trailing blanks and line feeds; none when it cannot be read.
    std::optional<std::string> ReadAttribute(const std::string& folder, const std::string& name) const;
    // The value of KEY=VALUE in the folder's uevent file; none when the file or the key is missing.
    std::optional<std::string> ReadUeventValue(const std::string& folder, const std::string& key) const;
    // The file name of the folder a link inside `folder` points to (such as its "subsystem"); empty when none.
    std::string LinkTargetName(const std::string& folder, const std::string& link) const;
    // The names of the sub-folders (links to folders included), sorted; throws std::runtime_error when the
    // folder cannot be read.
    std::vector<std::string> ListFolders(const std::string& folder) const;
    // The folder with every link resolved; throws std::runtime_error when it does not exist.
    std::string CanonicalFolder(const std::string& folder) const;
    // The folder itself or its nearest parent below the root whose uevent holds KEY=VALUE (a disk's USB
    // device, for instance); none when there is no such folder.
    std::optional<std::string> FindAncestorWithUevent(
        const std::string& folder, const std::string& key, const std::string& value) const;

private:
    std::string root_;
};

} // namespace Autodetect
