#pragma once

#include "platform/sync/AutoHandle.h"

#include <cstdint>

namespace Platform {

// Wait without a time limit.
constexpr uint32_t Infinite = 0xFFFFFFFFu;

// A descriptor that becomes readable when signalled, so that it can also be polled with others.
class WaitObject : public AutoHandle {
public:
    explicit WaitObject(Handle handle)
        : AutoHandle(handle)
    {
    }
    WaitObject(Handle handle, Unchecked unchecked)
        : AutoHandle(handle, unchecked)
    {
    }

    // True when no descriptor is held or it is signalled within the time; false on time-out or failure.
    virtual bool Wait(uint32_t milliseconds);
};

// An eventfd that stays signalled until Reset.
class ManualResetEvent : public WaitObject {
public:
    ManualResetEvent();

    bool Set();
    bool Reset();
};

} // namespace Platform
