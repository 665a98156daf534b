#pragma once

#include <unistd.h>

// Tests that mount file systems or attach loop devices skip where the process may not, but CI runs the
// suite as root, where they must run: there a refusal fails the test instead of skipping it.
inline bool MayBeRefusedPrivileges()
{
    return ::geteuid() != 0;
}
