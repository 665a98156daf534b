#pragma once

#include <cstdint>
#include <string>

namespace Platform {

// The id of the first running process (in /proc order) whose executable file name equals the name,
// case-sensitively; 0 when none does; -1 when the process list cannot be read.
int32_t FindProcessIdByName(const std::u16string& executableName);

// The full path of the process's executable; false when it cannot be read.
bool GetProcessImagePath(int32_t processId, std::u16string& path);

// Ends the process at once (SIGKILL); 0 on success, otherwise the errno.
int TerminateProcessById(int32_t processId);

} // namespace Platform
