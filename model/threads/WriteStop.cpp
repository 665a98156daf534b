/*
 * Holds one stop flag pointer per thread, null outside a run. Scopes nest: each puts back the
 * outer flag when it ends.
 */
#include "model/threads/WriteStop.h"

#include "pluginmanager/contract/Exception.h"

namespace Model {

namespace {

    thread_local const std::atomic_bool* runStop = nullptr;

} // namespace

ScopedWriteStop::ScopedWriteStop(const std::atomic_bool& stop)
    : outer_(runStop)
{
    runStop = &stop;
}

ScopedWriteStop::~ScopedWriteStop()
{
    runStop = outer_;
}

void ThrowWhenWritesStopped()
{
    if (runStop && runStop->load())
        throw PluginManager::AbortException();
}

} // namespace Model
