#include "platform/tracing/Tracing.h"

#include "platform/tracing/Tracer.h"

#include <exception>

namespace __tracing__ {

__method__::__method__(const char* name, int level)
    : name_(name ? name : ""), level_(level), uncaughtAtEntry_(std::uncaught_exceptions())
{
    Tracer::PrintLevel(level_, "%s [BEGIN]", name_.c_str());
    Tracer::AddIndentation(2);
}

__method__::~__method__()
{
    Tracer::AddIndentation(-2);
    // More exceptions in flight than at entry means one is leaving this scope.
    if (std::uncaught_exceptions() > uncaughtAtEntry_)
        Tracer::PrintError("[ERROR]: DETECT EXCEPTION IN [%s]", name_.c_str());
    Tracer::PrintLevel(level_, "%s [END]", name_.c_str());
}

__method_sync__::__method_sync__(const char* name, int level)
    : name_(name ? name : ""), level_(level), uncaughtAtEntry_(std::uncaught_exceptions())
{
    Tracer::PrintLevelSync(level_, "%s [BEGIN]", name_.c_str());
    Tracer::AddIndentation(2);
}

__method_sync__::~__method_sync__()
{
    Tracer::AddIndentation(-2);
    if (std::uncaught_exceptions() > uncaughtAtEntry_)
        Tracer::PrintErrorSync("[ERROR]: DETECT EXCEPTION IN [%s]", name_.c_str());
    Tracer::PrintLevelSync(level_, "%s [END]", name_.c_str());
}

} // namespace __tracing__
