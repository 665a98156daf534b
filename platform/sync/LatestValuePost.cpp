#include "platform/sync/LatestValuePost.h"

#include <QMetaObject>

#include <utility>

namespace Platform {

LatestValuePost::LatestValuePost(std::function<void(int)> receive)
    : receive_(std::move(receive))
{
}

void LatestValuePost::Report(int value)
{
    latest_ = value;
    if (!posted_.exchange(true))
        QMetaObject::invokeMethod(
            this, [this] { Deliver(); }, Qt::QueuedConnection);
}

void LatestValuePost::Deliver()
{
    // Cleared before the value is read: a report that comes in between posts again, so the last one is never lost.
    posted_ = false;
    receive_(latest_);
}

} // namespace Platform
