#pragma once

#include <cstring>
#include <vector>

namespace Bench {

// One measurement; it prints its figures and ends with "RESULT <name> ratio=<r>[ scaling=<s>]".
struct Mode {
    const char* name;
    int (*run)();
};

int RunBinary();
int RunGrid();
int RunSearch();
int RunValidate();

inline const std::vector<Mode>& Modes()
{
    static const std::vector<Mode> modes{
        {"binary", &RunBinary}, {"grid", &RunGrid}, {"search", &RunSearch}, {"validate", &RunValidate}};
    return modes;
}

inline const Mode* FindMode(const char* name)
{
    for (const Mode& mode : Modes())
        if (std::strcmp(mode.name, name) == 0)
            return &mode;
    return nullptr;
}

} // namespace Bench
