// Crashes in the way its arguments name, with the crash question of an edition installed:
//   crash-test-program <edition VKR|QFP|KRBOX|TK> <fault> <log name> [crash helper options...]
#include "mvc/Application.h"
#include "mvc/crash/ExceptionFilter.h"
#include "platform/tracing/Tracer.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <thread>

namespace {

void WriteToForbiddenPage()
{
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
}

// gdb 13's gcore dumps AddressSanitizer's shadow memory despite its don't-dump mark (measured: a 14 TB sparse
// file, the process's memory growing until the machine runs out); a sanitized build therefore leaves anonymous
// private memory out of its dumps.
void KeepDumpsSmallUnderAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    if (FILE* filter = std::fopen("/proc/self/coredump_filter", "w")) {
        std::fputs("0x32", filter);
        std::fclose(filter);
    }
#endif
}

volatile bool stopRecursion = false;

void OverflowStack(int depth)
{
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (!stopRecursion)
        OverflowStack(depth + 1);
    frame[1] = frame[0];
}

void FaultOnTwoThreadsAtOnce()
{
    std::atomic<int> arrived { 0 };
    const auto crash = [&arrived] {
        ++arrived;
        while (arrived.load() < 2) { }
        WriteToForbiddenPage();
    };
    std::thread first(crash);
    std::thread second(crash);
    first.join();
    second.join();
}

void ThrowFromSlot(VKRNamespace::Application& application)
{
    QObject receiver;
    QTimer::singleShot(0, &receiver, [] { throw std::runtime_error("Slot failed"); });
    application.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const std::map<std::string, VKRNamespace::EditionExceptionFilter> filters = {
        { "VKR", &VKRNamespace::ExceptionFilterVKR },
        { "QFP", &VKRNamespace::ExceptionFilterQFP },
        { "KRBOX", &VKRNamespace::ExceptionFilterKRBOX },
        { "TK", &VKRNamespace::ExceptionFilterTK },
    };
    const auto filter = filters.find(argv[1]);
    if (filter == filters.end())
        return 2;
    const std::string fault = argv[2];

    KeepDumpsSmallUnderAddressSanitizer();
    int qtArgc = 1;
    VKRNamespace::Application application(qtArgc, argv);
    Tracer::Initialize(argv[3], 5, Tracer::TextLog);
    VKRNamespace::CrashHelperOptions options = VKRNamespace::DefaultCrashHelperOptions();
    options.extraArguments.assign(argv + 4, argv + argc);
    VKRNamespace::InstallExceptionFilter(filter->second, options);

    if (fault == "segv")
        WriteToForbiddenPage();
    else if (fault == "stack-overflow")
        OverflowStack(0);
    else if (fault == "segv-two-threads")
        FaultOnTwoThreadsAtOnce();
    else if (fault == "slot-exception")
        ThrowFromSlot(application);
    else if (fault == "terminate")
        std::terminate();
    return 3;
}
