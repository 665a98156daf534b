#pragma once

#include <sys/types.h>

namespace VKRNamespace {

class CrashDialogRunner;

// The crash that the examiner asked to dump.
struct ExceptionInformation {
    pid_t processId;
};

// Asks for the dump file and writes a core dump of the crashed process there; every failure is shown with
// its system text. Returns 0.
int MinidumpSaveThreadFunc(const ExceptionInformation& information, CrashDialogRunner& dialogs);

} // namespace VKRNamespace
