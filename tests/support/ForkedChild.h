#pragma once

// A check that fails in a forked child is recorded in the child alone and never reaches the test's result: a child
// reports through its exit status or a pipe, and a failed check turns into a report the test sees. A child forked
// after the test had already failed inherits that failure; it reports only the checks that failed in itself.
#include <sys/types.h>

// The exit status of a child in which a check failed.
inline constexpr int ChildCheckFailed = 86;

// fork(), with the test's failed checks so far noted for the child.
pid_t ForkChild();

// Whether a check failed in this process since the test began; in a child: since its fork.
bool ChildCheckHasFailed();
// The same for a fatal check (ASSERT_*), after which the child's work cannot go on.
bool ChildCheckHasFailedFatally();

// Ends the child at once with the status, or with ChildCheckFailed when a check failed in it.
[[noreturn]] void LeaveChild(int status);
