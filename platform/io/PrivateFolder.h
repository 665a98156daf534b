#pragma once

#include <string>

// The rule for every folder that the program keeps for its user alone (the instance lock and raise socket, the links,
// the engine's lock files, the log's fallback). A folder is used only when it is already private: a folder (not a
// link to one) owned by this process's user, of mode 0700, whose entries are all this user's, with no other name
// elsewhere and no symbolic link where none belongs. A folder that is not is never changed into one: another user may
// have planted entries while it was open, and what the engine or the program then writes would follow them.
namespace Platform {

enum class FolderEntries {
    NoLinks, // what the engine or the program writes there is never a link
    OwnLinks, // the program makes symbolic links there itself
};

struct PrivateFolder {
    std::string path; // empty when none could be had
    bool namesTaken = false; // some name was held by something other than a private folder of this user's
};

bool IsPrivateFolderOfThisUser(const std::string& path, FolderEntries entries);

// `base` when it is, or can be made, a private folder; else the first of "base-1" ... "base-100" that is; else a folder
// "base-XXXXXX" of mkdtemp's, the first of those present that is private or a fresh one, so that every start finds the
// same one again. Empty, with namesTaken telling why, when none can be had.
PrivateFolder PrivateFolderAt(const std::string& base, FolderEntries entries);

} // namespace Platform
