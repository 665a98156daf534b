/*
 * Turns the argument list into a request in two stages: first the fixed positions for the
 * descriptor, process, thread and caption, then the script options. A failure in either stage
 * rejects the whole command line, so the caller gets a complete request or none. With nothing
 * after the fixed positions the script stays empty, which selects the modal dialogs.
 */
#include "mvc/crash/helper/CrashHelperRequest.h"

#include "mvc/crash/CrashHelperCommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace VKRNamespace {
namespace {

    namespace CommandLine = CrashHelperCommandLine;

    // The whole text must be a decimal number: "12" gives 12 and "0" gives 0, while "", "12x",
    // "-1" and an overflowing value give none.
    std::optional<long> ParsePositiveNumber(const char* text)
    {
        // strtol reports overflow through errno but leaves it alone on success, so an old error
        // must be cleared first.
        errno = 0;
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (errno != 0 || end == text || *end != '\0' || value < 0)
            return std::nullopt;
        return value;
    }

    std::optional<CrashHelperScript> ParseScript(int argc, char** argv)
    {
        CrashHelperScript script;
        // Each option takes the next argument as its value, except the cancel option, which stands
        // alone. A later option overrides an earlier one: a save answer followed by cancel leaves
        // no path.
        for (int index = CommandLine::FirstOption; index < argc; ++index) {
            const char* option = argv[index];
            if (std::strcmp(option, CommandLine::kCancelSaveOption) == 0) {
                script.savePath.reset();
                continue;
            }
            if (index + 1 >= argc)
                return std::nullopt;
            const QString value = QString::fromUtf8(argv[++index]);
            if (std::strcmp(option, CommandLine::kRecordOption) == 0)
                script.recordPath = value;
            else if (std::strcmp(option, CommandLine::kAnswerQuestionOption) == 0)
                script.answerYes = value == "yes";
            else if (std::strcmp(option, CommandLine::kAnswerSaveOption) == 0)
                script.savePath = value;
            else
                return std::nullopt;
        }
        // The record file is the one option a script cannot leave out.
        if (script.recordPath.isEmpty())
            return std::nullopt;
        return script;
    }

} // namespace

std::optional<CrashHelperRequest> ParseCrashHelperRequest(int argc, char** argv)
{
    if (argc < CommandLine::FirstOption)
        return std::nullopt;
    const auto ready = ParsePositiveNumber(argv[CommandLine::ReadyDescriptor]);
    const auto processId = ParsePositiveNumber(argv[CommandLine::ProcessId]);
    const auto threadId = ParsePositiveNumber(argv[CommandLine::ThreadId]);
    if (!ready || !processId || !threadId)
        return std::nullopt;
    CrashHelperRequest request;
    request.readyDescriptor = static_cast<int>(*ready);
    request.processId = static_cast<pid_t>(*processId);
    request.threadId = static_cast<pid_t>(*threadId);
    request.crashCaption = QString::fromUtf8(argv[CommandLine::CrashCaption]);
    if (argc > CommandLine::FirstOption) {
        request.script = ParseScript(argc, argv);
        if (!request.script)
            return std::nullopt;
    }
    return request;
}

} // namespace VKRNamespace
