#pragma once

#include <cstdint>

namespace Model {

class DatabaseModel;

// A reader's hold of the calling thread's bulk read (CaseTransactions::HoldBulkRead): begins one, or goes on in the
// thread's running one, and ends it as it goes when it is the last hold. A reader nested in another on the same thread
// so never ends the outer one's read.
class HeldBulkRead {
public:
    explicit HeldBulkRead(DatabaseModel& model);
    ~HeldBulkRead();
    HeldBulkRead(const HeldBulkRead&) = delete;
    HeldBulkRead& operator=(const HeldBulkRead&) = delete;

    uint64_t Number() const { return number_; }

private:
    DatabaseModel& model_;
    uint64_t number_;
};

} // namespace Model
