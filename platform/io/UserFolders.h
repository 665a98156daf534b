#pragma once

#include "platform/io/PrivateFolder.h"

#include <string>

// The folders that this process's user writes. The folders beside the executable serve where they can be written (a
// portable copy); an install that its user cannot write falls back on folders of that user's own, named as the
// desktop's conventions name them and closed to every other user.
namespace Platform {

// The folder `name` beside the executable when this process may write it, or may make it there; empty otherwise.
std::string WritableFolderBesideExecutable(const std::string& name);

// The temporary folder, for everything the program puts there: $TMPDIR when it names a folder that this process may
// write, else /tmp.
std::string TemporaryFolder();

// The mode of every folder that the program makes, whatever the umask: what it holds (evidence, logs) is the user's alone.
constexpr unsigned PrivateFolderMode = 0700;

// Makes every folder of the absolute path that is missing, outermost first, each private to this user (0700, whatever
// the umask). A folder that exists keeps its mode. Whether the path is a folder afterwards.
bool MakePrivateFolders(const std::string& path);

// Makes "parent/own" (`own` one or more names joined by '/') with whatever of it is missing, as MakePrivateFolders
// does. The path, or empty when it is no folder afterwards.
std::string MakeOwnFolder(const std::string& parent, const std::string& own);

// $XDG_STATE_HOME when it names an absolute path, else ".local/state" in the home folder.
std::string UserStateFolder();

// A private folder of this user's (PrivateFolder.h), named `name`, for what lasts no longer than the user's session:
// in the user's runtime folder ($XDG_RUNTIME_DIR when it is a private folder of this user's), else "<name>-<uid>" in
// the temporary folder, or the names that follow those there.
PrivateFolder PrivateSessionFolder(const std::string& name, FolderEntries entries = FolderEntries::NoLinks);

} // namespace Platform
