#pragma once

#include <functional>

// Runs this thread's event loop until the condition holds or the time is up; whether it holds.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds);
