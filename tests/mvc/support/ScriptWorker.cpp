#include "tests/mvc/support/ScriptWorker.h"

#include "model/threads/WaitUntil.h"
#include "tests/support/EventWait.h"

#include <QObject>

#include <atomic>

ScriptWorker::ScriptWorker()
    : context_(std::make_unique<QObject>())
{
    context_->moveToThread(&thread_);
    thread_.start();
}

ScriptWorker::~ScriptWorker()
{
    Model::JoinThread(thread_, [this] { thread_.quit(); });
}

bool ScriptWorker::OnWorker(std::function<void()> emission, int milliseconds)
{
    // Shared with the queued call, which may still be waiting for a slot after this has given up.
    const auto done = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::invokeMethod(context_.get(), [emission = std::move(emission), done] {
        emission();
        done->store(true);
    });
    return WaitUntil([&done] { return done->load(); }, milliseconds);
}
