#pragma once

#include "model/HeldBulkRead.h"

namespace Model {

class DatabaseModel;

// A reader's transaction on the calling thread: holds a bulk read (HeldBulkRead), and while it lives every statement
// that the thread runs through the case reads inside it, so that a reader's many statements cost one transaction and
// see the case as it was at its start. The bulk read ends with it unless an outer reader of the thread holds it too.
class JoinedBulkRead {
public:
    explicit JoinedBulkRead(DatabaseModel& model);
    ~JoinedBulkRead();
    JoinedBulkRead(const JoinedBulkRead&) = delete;
    JoinedBulkRead& operator=(const JoinedBulkRead&) = delete;

private:
    DatabaseModel& model_;
    HeldBulkRead read_;
    bool joined_;
};

} // namespace Model
