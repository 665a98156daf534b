#pragma once

#include <string>

// The folders that this process's user writes. The folders beside the executable serve where they can be written (a
// portable copy); an install that its user cannot write falls back on folders of that user's own, named as the
// desktop's conventions name them and closed to every other user.
namespace Platform {

// The folder `name` beside the executable when this process may write it, or may make it there; empty otherwise.
std::string WritableFolderBesideExecutable(const std::string& name);

// Makes `path` a folder of this process's user closed to every other user (mode 0700), with any missing parents,
// which are made the same way. False when it is a link, no folder, or another user's.
bool MakePrivateFolder(const std::string& path);

// $XDG_STATE_HOME when it names an absolute path, else ".local/state" in the home folder.
std::string UserStateFolder();

// A private folder of this user's, named `name`, for what lasts no longer than the user's session: in the user's
// runtime folder ($XDG_RUNTIME_DIR when that is a folder of this user's), else "<name>-<uid>" in the temporary
// folder when it exists, else in /tmp. Where another user took the name first, "-1", "-2", ... follow it, so that
// the next start finds the same folder again. Empty when none can be made.
std::string PrivateSessionFolder(const std::string& name);

} // namespace Platform
