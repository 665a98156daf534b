#pragma once

#include <string>

// Files that hold evidence (cases, their copies, workbooks, exported items) are this user's alone.
namespace Platform {

// The mode of every file of evidence that the program writes, whatever the umask.
constexpr unsigned PrivateFileMode = 0600;

// Sets the open file's mode to 0600 through its descriptor, so that the file changed is the one opened, whatever its
// name meanwhile points at. A file system without modes (FAT) refuses the change; the file is then written as that
// file system allows, and the log names `path`. Whether the mode was set.
bool SetPrivateMode(int descriptor, const std::string& path);

// Opens `path` for writing with open(2)'s `flags` (O_CREAT is added): a new file is made with no more than 0600, so
// that no other user can open it meanwhile, and then set to 0600 (SetPrivateMode), also a regular file that existed,
// before anything is written. The descriptor, or -1 with errno set.
int OpenPrivateFile(const std::string& path, int flags);

// As OpenPrivateFile, for the program's own log files: a mode that cannot be set is not logged, since the line would go
// into the log being opened.
int OpenPrivateLogFile(const std::string& path, int flags);

} // namespace Platform
