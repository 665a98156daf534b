#pragma once

#include <atomic>

namespace Model {

// The stop of a run that writes into the case on its own thread (an acquisition, an import). The plug-in hands
// over a grid's rows or a file's bytes in one call of its own, which may take minutes; the case's writes on that
// thread look at the run's stop at every row and every chunk, so that a stop ends the call with what is stored so
// far, whole and hashed.
class ScopedWriteStop {
public:
    // The calling thread's writes heed stop until the scope ends.
    explicit ScopedWriteStop(const std::atomic_bool& stop);
    ~ScopedWriteStop();
    ScopedWriteStop(const ScopedWriteStop&) = delete;
    ScopedWriteStop& operator=(const ScopedWriteStop&) = delete;

private:
    const std::atomic_bool* outer_;
};

// Throws PluginManager::AbortException when the calling thread's run was asked to stop.
void ThrowWhenWritesStopped();

} // namespace Model
