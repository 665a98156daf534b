/*
 * Reads mount table text line by line into entries of mount point, file system and source. Each
 * line is split at blanks before its fields are unescaped; the other way round, a decoded blank
 * would break a name in two.
 */
#include "platform/io/MountTable.h"

#include <sstream>

namespace Platform {

namespace {

    bool IsOctalDigit(char character)
    {
        return character >= '0' && character <= '7';
    }

} // namespace

std::string UnescapeMountField(const std::string& field)
{
    std::string text;
    for (size_t i = 0; i < field.size(); ++i) {
        // A first digit up to 3 keeps the value within one byte (octal 377 is 255); \040 gives 4
        // << 3 = 32, a blank. Anything else is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size() && IsOctalDigit(field[i + 1]) && IsOctalDigit(field[i + 2])
            && IsOctalDigit(field[i + 3]) && field[i + 1] <= '3') {
            text += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

std::vector<MountEntry> ParseMountInfo(const std::string& text)
{
    std::vector<MountEntry> entries;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Mount ID, parent ID, major:minor, root, mount point, options, optional fields, "-",
        // file system, source, super options.
        std::istringstream fields(line);
        std::string id, parent, device, root, mountPoint, options, field;
        if (!(fields >> id >> parent >> device >> root >> mountPoint >> options))
            continue;
        // The number of optional fields varies and may be zero, so only the "-" shows where they
        // end. "25 1 8:2 / /home rw shared:1 - ext4 /dev/sda2 rw" skips shared:1 and gives /home,
        // ext4 and /dev/sda2.
        while (fields >> field && field != "-") { }
        std::string fileSystem, source;
        if (field != "-" || !(fields >> fileSystem >> source))
            continue;
        entries.push_back(
            MountEntry { UnescapeMountField(mountPoint), UnescapeMountField(fileSystem), UnescapeMountField(source) });
    }
    return entries;
}

} // namespace Platform
