#pragma once

#include "model/FireBirdDatabase.h"

#include <QString>

#include <map>
#include <memory>
#include <thread>

namespace Model {

// The connections of one case file, one per thread: a Qt connection may only be used by the thread
// that opened it. Not locked itself; the case database object calls it under its own lock.
// A thread that ends without closing its connection leaves it here until CloseAll; a later thread
// that gets the same identifier takes it over, which is harmless for the same reason.
class ThreadConnections {
public:
    ThreadConnections() = default;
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
    std::map<std::thread::id, std::unique_ptr<FireBirdDatabase>> connections_;
    QString driverFolder_;
};

} // namespace Model
