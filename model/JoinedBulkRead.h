#pragma once

#include <cstdint>

namespace Model {

class DatabaseModel;

// A reader's transaction on the calling thread: begins a bulk read (or goes on in the thread's one, see
// CaseTransactions::BeginBulkRead), and while it lives every statement that the thread runs through the case reads
// inside it, so that a reader's many statements cost one transaction and see the case as it was at its start.
// The bulk read ends with it.
class JoinedBulkRead {
public:
    explicit JoinedBulkRead(DatabaseModel& model);
    ~JoinedBulkRead();
    JoinedBulkRead(const JoinedBulkRead&) = delete;
    JoinedBulkRead& operator=(const JoinedBulkRead&) = delete;

private:
    DatabaseModel& model_;
    uint64_t number_;
    bool joined_;
};

} // namespace Model
