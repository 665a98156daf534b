#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <exception>
#include <thread>

// Runs the work on a thread of its own while this thread serves its event loop (the model's slots that
// the work waits for), and gives back the work's result or raises what it raised.
template <typename Work> auto OnWorker(Work work)
{
    decltype(work()) result {};
    std::exception_ptr failure;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            result = work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}
