#include "tests/mvc/support/ScriptWorker.h"

#include "platform/sync/WaitUntil.h"

#include <QObject>
#include <QTest>

#include <atomic>

ScriptWorker::ScriptWorker()
    : context_(std::make_unique<QObject>())
{
    context_->moveToThread(&thread_);
    thread_.start();
}

ScriptWorker::~ScriptWorker()
{
    Platform::JoinThread(thread_, [this] { thread_.quit(); });
}

bool ScriptWorker::OnWorker(std::function<void()> emission, int milliseconds)
{
    // Shared with the queued call, which may still be waiting for a slot after this has given up.
    const auto done = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::invokeMethod(context_.get(), [emission = std::move(emission), done] {
        emission();
        done->store(true);
    });
    return QTest::qWaitFor([&done] { return done->load(); }, milliseconds);
}
