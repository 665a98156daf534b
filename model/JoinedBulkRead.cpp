/*
 * Takes the hold first and joins its read by number; the destructor leaves before read_ drops the
 * hold.
 */
#include "model/JoinedBulkRead.h"

#include "model/DatabaseModel.h"

namespace Model {

JoinedBulkRead::JoinedBulkRead(DatabaseModel& model)
    : model_(model)
    , read_(model)
    , joined_(model.Transactions().JoinBulkRead(read_.Number()))
{
}

JoinedBulkRead::~JoinedBulkRead()
{
    if (joined_)
        model_.Transactions().LeaveKeptTransaction();
}

} // namespace Model
