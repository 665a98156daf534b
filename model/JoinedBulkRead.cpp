#include "model/JoinedBulkRead.h"

#include "model/DatabaseModel.h"
#include "platform/tracing/Tracer.h"

#include <exception>

namespace Model {

JoinedBulkRead::JoinedBulkRead(DatabaseModel& model)
    : model_(model)
    , number_(model.Transactions().BeginBulkRead())
    , joined_(model.Transactions().JoinBulkRead(number_))
{
}

JoinedBulkRead::~JoinedBulkRead()
{
    if (joined_)
        model_.Transactions().LeaveBulkRead();
    try {
        model_.Transactions().EndBulkRead(number_);
    } catch (const std::exception& error) {
        // A reader wrote nothing that its end could lose; the log keeps the engine's error.
        Tracer::PrintError("Model::JoinedBulkRead: the read did not end: %s", error.what());
    }
}

} // namespace Model
