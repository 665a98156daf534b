#pragma once

// The children of this process: for a test that must know that a program the system may have started has ended (or
// never started) before it checks what came of it.
#include <sys/wait.h>

#include <cerrno>

// Whether a child of this process runs, or has ended and waits to be reaped. It only looks: the waits of the code
// that started a child still find it.
inline bool ChildrenLeft()
{
    siginfo_t info {};
    int result = 0;
    do
        result = ::waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT);
    while (result < 0 && errno == EINTR);
    return result == 0 || errno != ECHILD;
}
