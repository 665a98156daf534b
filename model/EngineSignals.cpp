#include "model/EngineSignals.h"

#include "platform/tracing/Tracer.h"

#include <ibase.h>

#include <csignal>
#include <mutex>

namespace Model {
namespace {

// Runs on the engine's shutdown thread once the databases are closed; the engine does not say which of the two
// signals it was, so the process ends as SIGTERM ends it.
int EndAfterSignalShutdown(const int reason, const int, void*)
{
    if (reason == fb_shutrsn_signal) {
        Tracer::PrintLevel1("The database engine closed its databases on a termination signal; the process ends.");
        std::signal(SIGTERM, SIG_DFL);
        std::raise(SIGTERM);
    }
    return 0;
}

} // namespace

void EndProcessAfterEngineSignalShutdown()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        ISC_STATUS_ARRAY status = {};
        if (fb_shutdown_callback(status, &EndAfterSignalShutdown, fb_shut_finish, nullptr) != 0)
            Tracer::PrintError("The database engine's shutdown callback was not registered (SQL code %ld).",
                static_cast<long>(isc_sqlcode(status)));
    });
}

} // namespace Model
