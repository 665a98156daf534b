/*
 * Joins the numbered bulk write when made and, only if that join succeeded, leaves it again when
 * destroyed.
 */
#include "model/JoinedBulkWrite.h"

#include "model/DatabaseModel.h"

namespace Model {

JoinedBulkWrite::JoinedBulkWrite(DatabaseModel& model, uint64_t number)
    : model_(model)
    , joined_(model.Transactions().JoinBulkWrite(number))
{
}

JoinedBulkWrite::~JoinedBulkWrite()
{
    if (joined_)
        model_.Transactions().LeaveKeptTransaction();
}

} // namespace Model
