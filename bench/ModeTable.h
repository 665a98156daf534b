#pragma once

#include <cstdio>
#include <cstring>
#include <vector>

namespace Bench {

// One measurement of a benchmark program; it prints its figures and ends with "RESULT <name> ratio=<r>[ ...]".
struct Mode {
    const char* name;
    int (*run)();
};

inline const Mode* FindMode(const std::vector<Mode>& modes, const char* name)
{
    for (const Mode& mode : modes)
        if (std::strcmp(mode.name, name) == 0)
            return &mode;
    return nullptr;
}

// The answer to a missing or unknown mode: the usage and the modes, and status 2.
inline int ListModes(const char* program, const std::vector<Mode>& modes)
{
    std::fprintf(stderr, "usage: %s <mode>\nmodes:", program);
    for (const Mode& mode : modes)
        std::fprintf(stderr, " %s", mode.name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace Bench
