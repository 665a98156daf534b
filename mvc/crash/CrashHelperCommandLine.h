#pragma once

// The command line that the crash layer hands to the crash helper, shared by both sides:
//   vkr-crash-helper <ready fd> <process id> <thread id> <crash caption> [scripted-mode options]
// The helper may trace the process only after it has read one byte from the ready descriptor.
namespace VKRNamespace {
namespace CrashHelperCommandLine {

    constexpr const char* kHelperFileName = "vkr-crash-helper";

    enum Position { ProgramPath, ReadyDescriptor, ProcessId, ThreadId, CrashCaption, FirstOption };

    // Scripted mode, for tests: every dialog is described in the record file and answered from these options.
    constexpr const char* kRecordOption = "--record";
    constexpr const char* kAnswerQuestionOption = "--answer-question"; // "yes" or "no"
    constexpr const char* kAnswerSaveOption = "--answer-save"; // the chosen path
    constexpr const char* kCancelSaveOption = "--cancel-save";

} // namespace CrashHelperCommandLine
} // namespace VKRNamespace
