#pragma once

#include <string>

// Scope tracers: a traced method opens one with its qualified name as its first statement.
namespace __tracing__ {

// Writes the BEGIN line, indents what the scope writes, and on leaving writes the END line, preceded by an
// error line when an exception is leaving the scope.
class ScopeTracer {
public:
    virtual ~ScopeTracer();
    ScopeTracer(const ScopeTracer&) = delete;
    ScopeTracer& operator=(const ScopeTracer&) = delete;

protected:
    ScopeTracer(const char* name, int level, bool synchronised);

private:
    std::string name_;
    int level_;
    bool synchronised_;
    int uncaughtAtEntry_;
};

class __method__ : public ScopeTracer {
public:
    explicit __method__(const char* name, int level = 1)
        : ScopeTracer(name, level, false)
    {
    }
};

// The same, with every write under the process-wide log lock.
class __method_sync__ : public ScopeTracer {
public:
    explicit __method_sync__(const char* name, int level = 1)
        : ScopeTracer(name, level, true)
    {
    }
};

} // namespace __tracing__

#define VKR_TRACE_CONCAT_INNER(a, b) a##b
#define VKR_TRACE_CONCAT(a, b) VKR_TRACE_CONCAT_INNER(a, b)
// Opens the scope tracer of the enclosing method.
#define TRACE_METHOD(name) ::__tracing__::__method__ VKR_TRACE_CONCAT(traceScope_, __LINE__)(name)
#define TRACE_METHOD_SYNC(name) ::__tracing__::__method_sync__ VKR_TRACE_CONCAT(traceScope_, __LINE__)(name)
