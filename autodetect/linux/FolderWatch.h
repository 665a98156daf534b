#pragma once

#include "platform/sync/AutoHandle.h"

#include <string>
#include <vector>

namespace Autodetect {

// Watches one folder for files that appear (written and closed, moved in, or made as a symbolic or hard link) and
// disappear (deleted or moved out), through inotify, so that an event thread can poll it beside its other sources.
class FolderWatch {
public:
    struct Change {
        bool appeared;
        std::string path; // the folder and the file's name

        bool operator==(const Change& other) const { return appeared == other.appeared && path == other.path; }
    };

    // Creates the folder when it is missing. Throws std::runtime_error when it cannot be watched.
    explicit FolderWatch(const std::string& folder);

    int Descriptor() const { return inotify_.Get(); }
    // The changes waiting to be read, in their order; none when nothing waits.
    std::vector<Change> ReadChanges();

private:
    std::string folder_;
    AutoHandle inotify_;
};

} // namespace Autodetect
