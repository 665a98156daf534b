#pragma once

#include "model/FireBirdDatabase.h"

#include <QString>

#include <memory>

namespace Model {

class ConnectionTable;

// The connections of one case file, one per thread: a Qt connection may only be used by the thread
// that opened it. A thread's connection closes on that thread when the thread ends (or earlier, through
// CloseCurrentThread or CloseAll), and belongs to that thread alone: a later thread never gets it, even
// one that the system gives the ended thread's identifier. The case database object calls it under its
// own lock; its own lock covers only a thread's end.
class ThreadConnections {
public:
    ThreadConnections();
    ~ThreadConnections();
    ThreadConnections(const ThreadConnections&) = delete;
    ThreadConnections& operator=(const ThreadConnections&) = delete;

    // The calling thread's connection, made (closed) on first use.
    FireBirdDatabase& ForCurrentThread();
    // The calling thread's connection, or null when it has none.
    FireBirdDatabase* FindForCurrentThread() const;
    // Closes and forgets the calling thread's connection.
    void CloseCurrentThread();
    // Closes every thread's connection. The caller makes sure that no thread uses one meanwhile;
    // the engine's attachments are not bound to threads, so this is safe from any thread.
    void CloseAll();
    void SetDriverFolder(const QString& folder);

private:
    // Shared with the ends of the threads that have a connection in it.
    std::shared_ptr<ConnectionTable> table_;
};

} // namespace Model
