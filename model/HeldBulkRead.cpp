#include "model/HeldBulkRead.h"

#include "model/DatabaseModel.h"
#include "platform/tracing/Tracer.h"

#include <exception>

namespace Model {

HeldBulkRead::HeldBulkRead(DatabaseModel& model)
    : model_(model)
    , number_(model.Transactions().HoldBulkRead())
{
}

HeldBulkRead::~HeldBulkRead()
{
    try {
        model_.Transactions().EndBulkRead(number_);
    } catch (const std::exception& error) {
        // A reader wrote nothing that its end could lose; the log keeps the engine's error.
        Tracer::PrintError("Model::HeldBulkRead: the read did not end: %s", error.what());
    }
}

} // namespace Model
