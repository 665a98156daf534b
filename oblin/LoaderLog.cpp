/*
 * Opens and closes the tracer's text log for the loader; both calls must name the same
 * Tracer::TextLog target.
 */
#include "oblin/LoaderLog.h"

#include "platform/tracing/Tracer.h"

namespace Oblin {

namespace {

    constexpr int LoaderLogLevel = 5;

} // namespace

void OpenLoaderLog()
{
    Tracer::Initialize("Oblin", LoaderLogLevel, Tracer::TextLog);
}

void CloseLoaderLog()
{
    Tracer::Uninitialize(Tracer::TextLog);
}

} // namespace Oblin
