#pragma once

#include <functional>

// Sleeps on this thread, its events left waiting, until the condition holds or the time is up; whether it holds. For
// a worker that a test holds at a point until the test's thread has seen something, and for what another process or
// thread changes. A wait that must deliver this thread's events is QTest::qWaitFor.
bool SleepUntil(const std::function<bool()>& condition, int milliseconds);
