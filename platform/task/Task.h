#pragma once

#include <QFileInfo>
#include <QMutex>
#include <QRunnable>
#include <QThread>

#include <functional>
#include <memory>

namespace krb_util {

namespace ThisTask {

    // Raised at an interruption point of a task that has been asked to stop; the task absorbs it.
    class RequestInterruptException { };

    // Raises RequestInterruptException when the current thread runs a task that has been asked to stop;
    // on any other thread it returns at once.
    void InterruptionPoint();

} // namespace ThisTask

namespace Detail {

    // What the current thread's task exposes to its interruption points.
    struct TaskState {
        QMutex* lock;
        bool* interruptRequested;
    };

    // The function a task runs, bound to its arguments.
    class Caller : public QRunnable {
    public:
        explicit Caller(std::function<void()> call);
        void run() override;
        ~Caller() override;

    private:
        std::function<void()> call_;
    };

} // namespace Detail

// Runs one function on a thread of its own; another thread may ask it to stop at the function's next
// interruption point. The function receives a reference to the caller's QFileInfo, which must outlive
// the task, and the owner waits for the thread to end before destroying the task.
class Task : public QThread {
    Q_OBJECT

public:
    Task(std::function<void(QFileInfo&)> function, QFileInfo& fileInfo);
    ~Task() override;

public slots:
    // May be called from any thread, before or while the task runs; it cannot be undone.
    void SafeInterrupt();

protected:
    void run() override;

private:
    std::shared_ptr<Detail::Caller> caller_;
    QMutex lock_;
    bool interruptRequested_ = false;
};

} // namespace krb_util
