#pragma once

#include <stdexcept>
#include <string>

class AutoHandleException : public std::runtime_error {
public:
    explicit AutoHandleException(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

// Owns one file descriptor and closes it. Only InvalidHandle counts as holding none:
// descriptor 0 is held and closed like any other.
class AutoHandle {
public:
    using Handle = int;
    static constexpr Handle InvalidHandle = -1;

    struct Unchecked { };

    explicit AutoHandle(Handle handle); // throws for InvalidHandle
    AutoHandle(Handle handle, Unchecked) noexcept; // takes any value
    virtual ~AutoHandle();
    AutoHandle(const AutoHandle&) = delete;
    AutoHandle& operator=(const AutoHandle&) = delete;

    Handle Get() const { return handle_; }
    Handle Release();
    void Reset(Handle handle);
    void Close() { Reset(InvalidHandle); }

private:
    Handle handle_;
};
