#pragma once

#include <functional>

// Runs this thread's event loop until the condition holds or the time is up; whether it holds.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds);

// Sleeps on this thread, its events left waiting, until the condition holds or the time is up; whether it holds. For
// a worker that a test holds at a point until the test's thread has seen something.
bool SleepUntil(const std::function<bool()>& condition, int milliseconds);
