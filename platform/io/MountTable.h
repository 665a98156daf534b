#pragma once

#include <string>
#include <vector>

namespace Platform {

// One line of a mount table in the kernel's mountinfo form, with its escapes undone.
struct MountEntry {
    std::string mountPoint;
    std::string fileSystem;
    std::string source;
};

// The kernel writes blanks, tabs, line feeds and backslashes in names as a backslash and three octal digits.
std::string UnescapeMountField(const std::string& field);

// The entries of a mountinfo text, in order; malformed lines are skipped.
std::vector<MountEntry> ParseMountInfo(const std::string& text);

} // namespace Platform
