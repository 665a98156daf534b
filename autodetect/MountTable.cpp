/*
 * Turns mountinfo text into entries and tells which device nodes were mounted or unmounted between
 * two readings. Each line is split into fields first and its escapes are undone last. The sources
 * under /dev/ then form a set, which is compared with the one stored from the previous reading.
 */
#include "autodetect/MountTable.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace Autodetect {

namespace {

bool IsOctalDigit(char character)
{
    return character >= '0' && character <= '7';
}

// Runs on text that is still escaped: a blank inside a name is written as \040, so splitting at
// white space keeps that name in one field.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream stream(line);
    std::string field;
    while (stream >> field)
        fields.push_back(field);
    return fields;
}

} // namespace

std::string UnescapeMountField(const std::string& field)
{
    std::string result;
    result.reserve(field.size());
    for (size_t index = 0; index < field.size(); ++index) {
        if (field[index] == '\\' && index + 3 < field.size() && IsOctalDigit(field[index + 1]) &&
            IsOctalDigit(field[index + 2]) && IsOctalDigit(field[index + 3])) {
            // For example, \040 gives 0*64 + 4*8 + 0 = 32, a blank, while \777 gives 511, which
            // fits no byte and stays as written.
            const int value = (field[index + 1] - '0') * 64 + (field[index + 2] - '0') * 8 + (field[index + 3] - '0');
            if (value <= 0xFF) {
                result.push_back(static_cast<char>(value));
                index += 3;
                continue;
            }
        }
        result.push_back(field[index]);
    }
    return result;
}

std::vector<MountEntry> ParseMountInfo(const std::string& text)
{
    std::vector<MountEntry> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Mount ID, parent ID, major:minor, root, mount point, options, optional fields, "-",
        // file system, source, super options.
        const std::vector<std::string> fields = SplitFields(line);
        if (fields.size() < 7)
            continue;
        // The number of optional fields varies, so the search starts behind the six fixed ones;
        // the size check above keeps begin() + 6 valid. Without a "-" the distance is 0 and the
        // line is skipped.
        const auto separator = std::find(fields.begin() + 6, fields.end(), "-");
        if (std::distance(separator, fields.end()) < 3)
            continue;
        entries.push_back(MountEntry{UnescapeMountField(fields[4]), UnescapeMountField(*(separator + 1)),
                                     UnescapeMountField(*(separator + 2))});
    }
    return entries;
}

std::set<std::string> MountedDevices(const std::vector<MountEntry>& entries)
{
    std::set<std::string> devices;
    for (const MountEntry& entry : entries)
        if (entry.source.size() > 5 && entry.source.compare(0, 5, "/dev/") == 0)
            devices.insert(entry.source);
    return devices;
}

MountedDeviceSet::Changes MountedDeviceSet::Update(const std::string& mountInfoText)
{
    std::set<std::string> devices = MountedDevices(ParseMountInfo(mountInfoText));
    Changes changes;
    // With /dev/sda1 stored and only /dev/sdb1 read, sdb1 is mounted and sda1 unmounted.
    std::set_difference(devices.begin(), devices.end(), devices_.begin(), devices_.end(), std::back_inserter(changes.mounted));
    std::set_difference(devices_.begin(), devices_.end(), devices.begin(), devices.end(), std::back_inserter(changes.unmounted));
    devices_ = std::move(devices);
    return changes;
}

} // namespace Autodetect
