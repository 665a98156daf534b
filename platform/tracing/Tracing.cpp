/*
 * Brackets a scope in the text log: the constructor writes BEGIN and deepens the process-wide
 * indentation, and the destructor takes that back and writes END.
 */
#include "platform/tracing/Tracing.h"

#include "platform/tracing/Tracer.h"

#include <exception>

namespace __tracing__ {

// The exception count is stored because a scope opened during unwinding may start at 1; it then
// reports an error only if the count reaches 2.
ScopeTracer::ScopeTracer(const char* name, int level, bool synchronised)
    : name_(name ? name : "")
    , level_(level)
    , synchronised_(synchronised)
    , uncaughtAtEntry_(std::uncaught_exceptions())
{
    if (synchronised_)
        Tracer::PrintLevelSync(level_, "%s [BEGIN]", name_.c_str());
    else
        Tracer::PrintLevel(level_, "%s [BEGIN]", name_.c_str());
    Tracer::AddIndentation(2);
}

ScopeTracer::~ScopeTracer()
{
    // Taken back before the writes below, so that they line up with BEGIN.
    Tracer::AddIndentation(-2);
    // More exceptions in flight than at entry means one is leaving this scope.
    const bool leavingByException = std::uncaught_exceptions() > uncaughtAtEntry_;
    if (synchronised_) {
        if (leavingByException)
            Tracer::PrintErrorSync("[ERROR]: DETECT EXCEPTION IN [%s]", name_.c_str());
        Tracer::PrintLevelSync(level_, "%s [END]", name_.c_str());
    } else {
        if (leavingByException)
            Tracer::PrintError("[ERROR]: DETECT EXCEPTION IN [%s]", name_.c_str());
        Tracer::PrintLevel(level_, "%s [END]", name_.c_str());
    }
}

} // namespace __tracing__
