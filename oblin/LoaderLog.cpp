#include "oblin/LoaderLog.h"

#include "platform/tracing/Tracer.h"

#include <cstdlib>

namespace Oblin {

namespace {

    constexpr int LoaderLogLevel = 5;

} // namespace

void OpenLoaderLog()
{
    const char* name = std::getenv("OBLIN_LOG_NAME");
    Tracer::Initialize(name && *name ? name : "Oblin", LoaderLogLevel, Tracer::TextLog);
}

void CloseLoaderLog()
{
    Tracer::Uninitialize(Tracer::TextLog);
}

} // namespace Oblin
