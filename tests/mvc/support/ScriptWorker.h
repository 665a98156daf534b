#pragma once

#include <QThread>

#include <functional>
#include <memory>

class QObject;

// A worker thread for a test's script: it emits what the controller's workers emit, from a thread of their own,
// while the test's (GUI) thread goes on processing events, so that queued and blocking queued connections behave
// as they do in the program. Ended with the cooperative join when the script goes.
class ScriptWorker {
public:
    ScriptWorker();
    ~ScriptWorker();
    ScriptWorker(const ScriptWorker&) = delete;
    ScriptWorker& operator=(const ScriptWorker&) = delete;

    // Runs the emission on the worker and processes this thread's events until it has returned; false when it has
    // not returned within the time.
    bool OnWorker(std::function<void()> emission, int milliseconds = 10000);

    const QThread& Thread() const { return thread_; }

private:
    QThread thread_;
    // Lives on the worker; the emissions are queued to it.
    std::unique_ptr<QObject> context_;
};
