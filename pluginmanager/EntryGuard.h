#pragma once

#include "platform/tracing/Tracer.h"

#include <cstdint>

namespace PluginManager {

// Runs the body of a callback entry: what it throws is logged as failureEntry and answered with
// failureValue.
template <typename Body> int32_t GuardEntry(const char* failureEntry, int32_t failureValue, Body body)
{
    try {
        return body();
    } catch (...) {
        Tracer::PrintError("%s", failureEntry);
        return failureValue;
    }
}

} // namespace PluginManager
