#pragma once

#include <string>
#include <sys/types.h>

namespace VKRNamespace {

// Writes an ELF core file of the process, readable by its owner only, under exactly the given path, with gcore.
// Returns 0, or the errno value of the failure (EIO when gcore fails without one).
int WriteCoreDump(pid_t processId, const std::string& path);

} // namespace VKRNamespace
