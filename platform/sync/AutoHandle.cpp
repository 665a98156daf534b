/*
 * Each close goes through Reset, the destructor's included, while Release gives the descriptor up
 * unclosed.
 */
#include "platform/sync/AutoHandle.h"

#include <unistd.h>

AutoHandle::AutoHandle(Handle handle)
    : handle_(handle)
{
    if (handle == InvalidHandle)
        throw AutoHandleException("[AutoHandle]: Handle is invalid");
}

AutoHandle::AutoHandle(Handle handle, Unchecked) noexcept
    : handle_(handle)
{
}

AutoHandle::~AutoHandle()
{
    Close();
}

AutoHandle::Handle AutoHandle::Release()
{
    const Handle handle = handle_;
    handle_ = InvalidHandle;
    return handle;
}

void AutoHandle::Reset(Handle handle)
{
    // The held descriptor is closed first, so the new one must be a different one.
    if (handle_ != InvalidHandle)
        ::close(handle_);
    handle_ = handle;
}
