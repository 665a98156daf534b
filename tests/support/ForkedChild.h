#pragma once

// A check that fails in a forked child is recorded in the child alone and never reaches the test's result: a child
// reports through its exit status or a pipe, and a failed check turns into a report the test sees.
#include <gtest/gtest.h>

#include <unistd.h>

// The exit status of a child in which a check failed.
inline constexpr int ChildCheckFailed = 86;

// Whether a check failed in this process since the test began (in a child: in the child or before its fork).
inline bool ChildCheckHasFailed()
{
    return ::testing::Test::HasFailure();
}

// Ends the child at once with the status, or with ChildCheckFailed when a check failed in it.
[[noreturn]] inline void LeaveChild(const int status)
{
    ::_exit(ChildCheckHasFailed() ? ChildCheckFailed : status);
}
