#include "model/RunningStatement.h"

#include "model/DatabaseModel.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <ibase.h>

namespace Model {

namespace {

    unsigned int AttachmentOf(const QSqlQuery& query)
    {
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
    cancelled_ = true;
}

RunningStatement::Watch::Watch(RunningStatement& running, DatabaseModel& model)
    : running_(running)
{
    const unsigned int attachment = AttachmentOf(model.GetQuery());
    const std::lock_guard<std::mutex> lock(running_.mutex_);
    running_.attachment_ = attachment;
    running_.cancelled_ = false;
}

RunningStatement::Watch::~Watch()
{
    const std::lock_guard<std::mutex> lock(running_.mutex_);
    if (running_.cancelled_) {
        // A cancel that found no statement running waits for the attachment's next call, which it fails: this call
        // takes it.
        const char items[] = { isc_info_attachment_id, isc_info_end };
        char buffer[16] = {};
        ISC_STATUS_ARRAY status = {};
        isc_db_handle attachment = running_.attachment_;
        isc_database_info(status, &attachment, sizeof items, items, sizeof buffer, buffer);
    }
    running_.attachment_ = 0;
    running_.cancelled_ = false;
}

} // namespace Model
