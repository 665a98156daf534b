#pragma once

#include "mvc/crash/ExceptionFilter.h"

#include <sys/types.h>

// Starting the crash helper from a crashed process. Launch runs inside a signal handler, so it makes only
// async-signal-safe calls on what Prepare made beforehand.
namespace VKRNamespace {
namespace CrashHelperLaunch {

    // Makes the helper's command line and the ready pipe; kept to the end of the process.
    void Prepare(const CrashHelperOptions& options);

    // Starts the helper for the crashed thread, lets it trace this process, and waits until it has ended.
    // Does nothing when Prepare was not called or the helper cannot be started.
    void Launch(pid_t threadId, const char* caption);

    // Writes value in decimal into buffer (at least 21 bytes), terminated; no printf in a signal handler.
    void FormatDecimal(long value, char* buffer);

} // namespace CrashHelperLaunch
} // namespace VKRNamespace
