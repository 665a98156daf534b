#pragma once

#include <string>

// Scope tracers: a traced method opens one with its qualified name as its first statement.
namespace __tracing__ {

class __method__ {
public:
    explicit __method__(const char* name, int level = 1);
    virtual ~__method__();
    __method__(const __method__&) = delete;
    __method__& operator=(const __method__&) = delete;

private:
    std::string name_;
    int level_;
    int uncaughtAtEntry_;
};

// The same, with every write and indentation change under the process-wide log lock.
class __method_sync__ {
public:
    explicit __method_sync__(const char* name, int level = 1);
    virtual ~__method_sync__();
    __method_sync__(const __method_sync__&) = delete;
    __method_sync__& operator=(const __method_sync__&) = delete;

private:
    std::string name_;
    int level_;
    int uncaughtAtEntry_;
};

} // namespace __tracing__

#define VKR_TRACE_CONCAT_INNER(a, b) a##b
#define VKR_TRACE_CONCAT(a, b) VKR_TRACE_CONCAT_INNER(a, b)
// Opens the scope tracer of the enclosing method.
#define TRACE_METHOD(name) ::__tracing__::__method__ VKR_TRACE_CONCAT(traceScope_, __LINE__)(name)
#define TRACE_METHOD_SYNC(name) ::__tracing__::__method_sync__ VKR_TRACE_CONCAT(traceScope_, __LINE__)(name)
