#pragma once

#include <string>

namespace Utils {

// The folder `name` in the user's temporary folder, created when missing (an existing one is no
// error); the name itself when the system names no temporary folder.
std::u16string MakeTempSubfolder(const std::u16string& name);

// Deletes every file directly in the folder, ignoring failures; sub-folders and the folder stay. A folder
// that cannot be listed is removed itself when possible. Always true.
bool DeleteFolderFiles(const std::u16string& folder);

} // namespace Utils
