#include "platform/task/Task.h"

#include "platform/tracing/Tracer.h"

#include <QMutexLocker>
#include <QThreadStorage>

#include <exception>

namespace krb_util {

namespace {

    // One record per thread that runs a task; the store deletes it when that thread ends.
    QThreadStorage<Detail::TaskState*> taskStates;

} // namespace

namespace ThisTask {

    void InterruptionPoint()
    {
        if (!taskStates.hasLocalData())
            return;
        const Detail::TaskState* state = taskStates.localData();
        QMutexLocker locker(state->lock);
        if (*state->interruptRequested)
            throw RequestInterruptException();
    }

} // namespace ThisTask

namespace Detail {

    Caller::Caller(std::function<void()> call)
        : call_(std::move(call))
    {
        // The task owns the caller; a thread pool must never delete it.
        setAutoDelete(false);
    }

    void Caller::run()
    {
        call_();
    }

    Caller::~Caller() = default;

} // namespace Detail

Task::Task(std::function<void(QFileInfo&)> function, QFileInfo& fileInfo)
    : QThread(nullptr)
    , caller_(std::make_shared<Detail::Caller>([function = std::move(function), &fileInfo] { function(fileInfo); }))
{
}

Task::~Task() = default;

void Task::SafeInterrupt()
{
    QMutexLocker locker(&lock_);
    interruptRequested_ = true;
}

void Task::run()
{
    taskStates.setLocalData(new Detail::TaskState { &lock_, &interruptRequested_ });
    // Nothing may leave a thread body: an interrupt is the normal way to stop, anything else is logged.
    try {
        caller_->run();
    } catch (const ThisTask::RequestInterruptException&) {
    } catch (const std::exception& error) {
        Tracer::PrintError("krb_util::Task::run: the task's function failed: %s", error.what());
    } catch (...) {
        Tracer::PrintError("krb_util::Task::run: the task's function failed with an unknown exception");
    }
}

} // namespace krb_util
