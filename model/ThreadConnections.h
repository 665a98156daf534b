#pragma once

#include "model/FireBirdDatabase.h"

#include <QString>

#include <memory>

namespace Model {

class ConnectionTable;

// The connections of one case file, one per thread: a Qt connection may only be used by the thread
// that opened it. A thread's connection closes on that thread when the thread ends or through CloseCurrentThread,
// and belongs to that thread alone: a later thread never gets it, even one that the system gives the ended thread's
// identifier. The case's open and close need every attachment gone before the engine switches the file's mode, so
// CloseAll closes other threads' connections from the caller's thread too, but only those that no statement of their
// thread may be using. The case database object calls it under its own lock; its own lock covers only a thread's end.
class ThreadConnections {
public:
    // The connections' commits of bulk writes move the case's change count on.
    explicit ThreadConnections(CaseChanges& changes);
    ~ThreadConnections();
    ThreadConnections(const ThreadConnections&) = delete;
    ThreadConnections& operator=(const ThreadConnections&) = delete;

    // The calling thread's connection, made (closed) on first use.
    FireBirdDatabase& ForCurrentThread();
    // The calling thread's connection, or null when it has none.
    FireBirdDatabase* FindForCurrentThread() const;
    // Closes and forgets the calling thread's connection.
    void CloseCurrentThread();
    // Closes every thread's connection that its thread is not using: the caller's own, and those of threads that
    // are not inside a reader's or writer's run of statements (FireBirdDatabase::IsInUse); their other statements
    // run under the case's lock, which the caller holds. A connection in use is refused, with a log line, and
    // closes on its own thread at that thread's next use of it or at its end. True when every connection closed.
    // The engine's attachments are not bound to threads, so closing an idle one from another thread is safe.
    bool CloseAll();
    void SetDriverFolder(const QString& folder);

private:
    // Shared with the ends of the threads that have a connection in it.
    std::shared_ptr<ConnectionTable> table_;
};

} // namespace Model
