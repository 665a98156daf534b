#include "platform/tracing/Tracer.h"

#include "platform/io/PathJoin.h"
#include "platform/io/UserFolders.h"
#include "platform/sync/CriticalSection.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Log.h"
#include "platform/utils/ModuleFolder.h"
#include "platform/utils/NeverDestroyed.h"
#include "platform/win/Time.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace Tracer {

namespace {

    constexpr int64_t InitialRotationLimit = 2147483647;
    constexpr int64_t DefaultRotationLimit = 26214400;

    // A writer takes its own reference to the log (CurrentLog) and writes through it, so a log that Uninitialize
    // closes and lets go meanwhile lives until its last writer is done: it is closed under its own lock, so a line
    // begun before the close is written whole, and one begun after it writes nothing. The slot itself changes
    // only under ProcessLock, with atomic stores; the part names are read and written under ProcessLock alone.
    struct LogSlot {
        std::shared_ptr<Log> log;
        std::string firstPart;
        std::string secondPart;
    };

    struct TracerState {
        LogSlot text;
        LogSlot dump;
        std::atomic<int> level { 0 };
        std::atomic<int> indentation { 1 };
        std::atomic<bool> rotationEnabled { false };
        std::atomic<int64_t> rotationLimit { InitialRotationLimit };
        bool headerWritten = false;
        ScramblerKeyProvider keyProvider = nullptr;
    };

    // Never destroyed: threads may still log while static objects are torn down at exit. Every line is
    // flushed at once, so nothing is lost by leaving the files to the system.
    Platform::CriticalSection& ProcessLock()
    {
        static Platform::NeverDestroyed<Platform::CriticalSection> lock;
        return lock.Get();
    }

    TracerState& State()
    {
        static Platform::NeverDestroyed<TracerState> state;
        return state.Get();
    }

    std::shared_ptr<Log> CurrentLog(const LogSlot& slot)
    {
        return std::atomic_load(&slot.log);
    }

    void RotateIfNeeded(LogSlot& slot);

    void VPrint(const char* format, va_list arguments)
    {
        try {
            const std::shared_ptr<Log> log = CurrentLog(State().text);
            if (!log || !format)
                return;
            // On the caller's stack, as long as the log lets a line be: concurrent lines never share a buffer, and
            // a plug-in's copy of this library keeps none that its unloading would strand.
            char message[MaxPieceLength + 1];
            vsnprintf(message, sizeof message, format, arguments);
            log->WriteLine(State().indentation.load(), message);
            RotateIfNeeded(State().text);
        } catch (...) {
            // The line is lost; logging never fails its caller.
        }
    }

    void VPrintLevel(int level, const char* format, va_list arguments)
    {
        if (level > State().level.load())
            return;
        VPrint(format, arguments);
    }

    std::string ExecutableFolder()
    {
        const std::string folder = Utilities::Common::GetModuleFolder();
        return folder.empty() ? std::string(".") : folder;
    }

    // Beside the executable where the process may write (a portable copy), else in the user's state folder, private to
    // the user, so that an install that its user cannot write still keeps the record of what the program did. The
    // folder beside serves the user who owns it: opening a log empties it and removes its parts, so another user who
    // may write there too keeps their log in their own folders. A folder made beside is private as every folder the
    // program makes; one that exists keeps the mode its user gave it.
    std::string LogFolder()
    {
        const std::string beside = Platform::WritableFolderBesideExecutable("logs");
        if (!beside.empty()) {
            Platform::MakePrivateFolders(beside);
            struct stat status { };
            if (::stat(beside.c_str(), &status) == 0 && status.st_uid == ::geteuid())
                return beside;
        }
        const std::string state = Platform::UserStateFolder();
        if (!state.empty()) {
            const std::string folder = Platform::MakeOwnFolder(state, "velmorakr/logs");
            if (!folder.empty() && Platform::IsPrivateFolderOfThisUser(folder, Platform::FolderEntries::NoLinks))
                return folder;
        }
        const std::string session = Platform::PrivateSessionFolder("velmorakr-logs").path;
        return session.empty() ? ExecutableFolder() + "/logs" : session;
    }

    void RemoveIfExists(const std::string& path)
    {
        if (std::remove(path.c_str()) != 0 && errno != ENOENT)
            throw std::system_error(errno, std::generic_category(), "cannot delete " + path);
    }

    void OpenSlot(LogSlot& slot, const std::string& base, const char* extension, const ScramblerKey& key)
    {
        slot.firstPart = base + "_part1" + extension;
        slot.secondPart = base + "_part2" + extension;
        RemoveIfExists(slot.firstPart);
        RemoveIfExists(slot.secondPart);
        auto log = std::make_shared<Log>(key);
        log->Open(base + extension);
        std::atomic_store(&slot.log, std::move(log));
    }

    // Returns whether the slot held a log. The log is closed here even while writers still hold it. The slot then
    // keeps nothing, not even its parts' names, so a plug-in's copy holds no block when the plug-in is unloaded
    // (swapped out: a string assigned an empty one keeps its buffer).
    bool CloseSlot(LogSlot& slot)
    {
        const std::shared_ptr<Log> log = std::atomic_exchange(&slot.log, std::shared_ptr<Log>());
        std::string().swap(slot.firstPart);
        std::string().swap(slot.secondPart);
        if (log)
            log->Close();
        return log != nullptr;
    }

    // Checked after every write, so that a log of lines alone is bounded as well. The log's lock is held across the
    // switch, so that no line of another thread falls between the closed part and the next.
    void RotateIfNeeded(LogSlot& slot)
    {
        if (!State().rotationEnabled.load())
            return;
        Platform::AutoCriticalSection guard(ProcessLock());
        const std::shared_ptr<Log> log = CurrentLog(slot);
        if (!log)
            return;
        Platform::AutoCriticalSection logGuard(log->Lock());
        if (static_cast<int64_t>(log->Tell()) <= State().rotationLimit.load())
            return;
        log->Close();
        log->Rename(slot.firstPart);
        log->Open(slot.secondPart);
        std::swap(slot.firstPart, slot.secondPart);
    }

    void WriteDateTimeLines()
    {
        const Platform::SystemTime local = Platform::GetLocalTime();
        PrintLevel(1, "  date:\t\t%04d-%02d-%02d", local.year, local.month, local.day);
        PrintLevel(1, "  time:\t\t%02d:%02d:%02d", local.hour, local.minute, local.second);
    }

    void DumpExchange(const char* label, const uint8_t* bytes, size_t length)
    {
        LogSlot& slot = State().dump;
        if (!label || !bytes || length == 0)
            return;
        try {
            const std::shared_ptr<Log> log = CurrentLog(slot);
            if (!log)
                return;
            const std::string elapsed = log->GetElapsedTime();
            const std::string stamp = log->GetTimeStamp();
            {
                Platform::AutoCriticalSection guard(log->Lock());
                log->Printf("%s: %s (+%s seconds)\n\n", label, stamp.c_str(), elapsed.c_str());
                log->HexDump(1, bytes, length);
                log->Printf("\n");
            }
            log->Flush();
            RotateIfNeeded(slot);
        } catch (...) {
        }
    }

    const uint8_t* BytesOf(const std::string& text)
    {
        return reinterpret_cast<const uint8_t*>(text.data());
    }

} // namespace

void SetScramblerKeyProvider(ScramblerKeyProvider provider)
{
    Platform::AutoCriticalSection guard(ProcessLock());
    State().keyProvider = provider;
}

std::string GetLogFilePath(const std::string& file)
{
    return LogFolder() + "/" + file;
}

void Initialize(const char* name, int level, int flags)
{
    Platform::AutoCriticalSection guard(ProcessLock());
    TracerState& state = State();
    const std::string base = GetLogFilePath(name ? name : "");
    const ScramblerKey key = state.keyProvider ? state.keyProvider() : DefaultScramblerKey();
    if ((flags & TextLog) && !state.text.log)
        OpenSlot(state.text, base, ".log", key);
    if ((flags & DumpLog) && !state.dump.log)
        OpenSlot(state.dump, base, ".dump", key);
    SetRotationLimit(DefaultRotationLimit);
    state.level = level;
}

void Uninitialize(int flags)
{
    WriteFooter();
    Platform::AutoCriticalSection guard(ProcessLock());
    TracerState& state = State();
    if (flags & DumpLog)
        CloseSlot(state.dump);
    if ((flags & TextLog) && CloseSlot(state.text))
        state.headerWritten = false;
}

void SetLevel(int level)
{
    State().level = level;
}
int GetLevel()
{
    return State().level;
}

void SetRotationLimit(int64_t limit)
{
    State().rotationLimit = limit;
    State().rotationEnabled = true;
}

int GetIndentation()
{
    return State().indentation.load();
}
void AddIndentation(int delta)
{
    State().indentation += delta;
}

#define VKR_FORWARD_VARIADIC(call)                                                                                               \
    va_list arguments;                                                                                                           \
    va_start(arguments, format);                                                                                                 \
    call;                                                                                                                        \
    va_end(arguments)

int PrintError(const char* format, ...)
{
    VKR_FORWARD_VARIADIC(VPrint(format, arguments));
    return 0;
}

void PrintErrorSync(const char* format, ...)
{
    Platform::AutoCriticalSection guard(ProcessLock());
    VKR_FORWARD_VARIADIC(VPrint(format, arguments));
}

void PrintLevel(int level, const char* format, ...)
{
    VKR_FORWARD_VARIADIC(VPrintLevel(level, format, arguments));
}

void PrintLevelSync(int level, const char* format, ...)
{
    Platform::AutoCriticalSection guard(ProcessLock());
    VKR_FORWARD_VARIADIC(VPrintLevel(level, format, arguments));
}

int PrintLevel1(const char* format, ...)
{
    VKR_FORWARD_VARIADIC(VPrintLevel(1, format, arguments));
    return 0;
}

#define VKR_DEFINE_FIXED_LEVEL(number)                                                                                           \
    void PrintLevel##number(const char* format, ...)                                                                             \
    {                                                                                                                            \
        VKR_FORWARD_VARIADIC(VPrintLevel(number, format, arguments));                                                            \
    }
VKR_DEFINE_FIXED_LEVEL(2)
VKR_DEFINE_FIXED_LEVEL(3)
VKR_DEFINE_FIXED_LEVEL(4)
VKR_DEFINE_FIXED_LEVEL(5)

#define VKR_DEFINE_FIXED_LEVEL_SYNC(number)                                                                                      \
    void PrintLevel##number##Sync(const char* format, ...)                                                                       \
    {                                                                                                                            \
        Platform::AutoCriticalSection guard(ProcessLock());                                                                      \
        VKR_FORWARD_VARIADIC(VPrintLevel(number, format, arguments));                                                            \
    }
VKR_DEFINE_FIXED_LEVEL_SYNC(1)
VKR_DEFINE_FIXED_LEVEL_SYNC(2)
VKR_DEFINE_FIXED_LEVEL_SYNC(3)
VKR_DEFINE_FIXED_LEVEL_SYNC(4)
VKR_DEFINE_FIXED_LEVEL_SYNC(5)

void DumpBlock(int indent, const uint8_t* bytes, size_t length)
{
    LogSlot& slot = State().text;
    if (!bytes || length == 0)
        return;
    try {
        const std::shared_ptr<Log> log = CurrentLog(slot);
        if (!log)
            return;
        {
            Platform::AutoCriticalSection guard(log->Lock());
            const std::string head = log->GetElapsedTime() + std::string(indent > 0 ? static_cast<size_t>(indent) : 0, ' ')
                + "DUMP[" + std::to_string(length) + "]\n";
            log->Printf("%s", head.c_str());
            log->HexDump(indent + GetIndentation() + 9, bytes, length);
        }
        log->Flush();
        RotateIfNeeded(slot);
    } catch (...) {
    }
}

void DumpBlockIfLevel(int indent, const uint8_t* bytes, size_t length, int level)
{
    if (level <= GetLevel() && bytes && length > 0)
        DumpBlock(indent, bytes, length);
}

void DumpBlockIfLevel(int indent, const std::string& text, int level)
{
    DumpBlockIfLevel(indent, BytesOf(text), text.size(), level);
}

void DumpBlockIfLevel(int indent, const std::vector<uint8_t>& bytes, int level)
{
    DumpBlockIfLevel(indent, bytes.data(), bytes.size(), level);
}

void DumpRequest(const uint8_t* bytes, size_t length)
{
    DumpExchange("Request", bytes, length);
}
void DumpRequest(const std::string& text)
{
    DumpExchange("Request", BytesOf(text), text.size());
}
void DumpRequest(const std::vector<uint8_t>& bytes)
{
    DumpExchange("Request", bytes.data(), bytes.size());
}
void DumpAnswer(const uint8_t* bytes, size_t length)
{
    DumpExchange("Answer", bytes, length);
}
void DumpAnswer(const std::string& text)
{
    DumpExchange("Answer", BytesOf(text), text.size());
}
void DumpAnswer(const std::vector<uint8_t>& bytes)
{
    DumpExchange("Answer", bytes.data(), bytes.size());
}

void WriteHeader(
    const char* caller, int pluginVersion1, int pluginVersion2, const std::u16string& pluginPath, const int guiVersion[4])
{
    {
        Platform::AutoCriticalSection guard(ProcessLock());
        if (State().headerWritten)
            return;
        State().headerWritten = true;
    }
    PrintLevel(1, "%s", caller ? caller : "");
    PrintLevel(1, "Plugin version:\t%d.%d.%d.%d", pluginVersion1, pluginVersion2, 0, 0);
    PrintLevel(1, "  built:\t\t%s/%s", __DATE__, __TIME__);
    WriteDateTimeLines();
    PrintLevel(1, "Quenfel Pro GUI version: %d.%d.%d.%d", guiVersion[0], guiVersion[1], guiVersion[2], guiVersion[3]);
    const std::string path = Platform::Utf16ToUtf8(pluginPath);
    PrintLevel(1, "Plugin path: %s", path.c_str());
}

void WriteFooter()
{
    PrintLevel(1, "Log finished! ");
    WriteDateTimeLines();
}

} // namespace Tracer
