/*
 * Publishes the engine's handle of a worker's attachment under a mutex, so that another thread can
 * cancel what runs there. A Watch sets the handle and zeroes it at its end. Cancel keeps the mutex
 * during the engine call, so the watch cannot end midway.
 */
#include "model/RunningStatement.h"

#include "model/DatabaseModel.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <ibase.h>

namespace Model {

namespace {

    unsigned int AttachmentOf(const QSqlQuery& query)
    {
        // No driver or no valid handle gives 0, which Cancel takes as nothing to end.
        const QVariant handle = query.driver() ? query.driver()->handle() : QVariant();
        return handle.isValid() ? *static_cast<const isc_db_handle*>(handle.constData()) : 0;
    }

} // namespace

void RunningStatement::Cancel()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!attachment_)
        return;
    ISC_STATUS_ARRAY status = {};
    isc_db_handle attachment = attachment_;
    fb_cancel_operation(status, &attachment, fb_cancel_raise);
}

RunningStatement::Watch::Watch(RunningStatement& running, DatabaseModel& model)
    : running_(running)
{
    const unsigned int attachment = AttachmentOf(model.GetQuery());
    const std::lock_guard<std::mutex> lock(running_.mutex_);
    running_.attachment_ = attachment;
}

RunningStatement::Watch::~Watch()
{
    const std::lock_guard<std::mutex> lock(running_.mutex_);
    running_.attachment_ = 0;
}

} // namespace Model
