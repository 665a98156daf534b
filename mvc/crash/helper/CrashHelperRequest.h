#pragma once

#include <QString>

#include <optional>
#include <sys/types.h>

namespace VKRNamespace {

// The answers of the scripted mode, for tests.
struct CrashHelperScript {
    QString recordPath; // every dialog is described here, one line each
    bool answerYes = false; // the crash question's answer
    std::optional<QString> savePath; // the save dialog's answer; none: cancelled
};

// What the crashed process asks of the helper.
struct CrashHelperRequest {
    int readyDescriptor = -1;
    pid_t processId = 0;
    pid_t threadId = 0;
    QString crashCaption;
    std::optional<CrashHelperScript> script;
};

// Reads the helper's command line; no value when it is malformed.
std::optional<CrashHelperRequest> ParseCrashHelperRequest(int argc, char** argv);

} // namespace VKRNamespace
