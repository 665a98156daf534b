#pragma once

#include <cstdint>

namespace Model {

class DatabaseModel;

// While it lives, every statement that the calling thread runs through the case belongs to the thread's
// bulk write of the given number, when that still runs: model operations that otherwise commit at once
// join it instead of ending it. So a writer's whole work commits as one transaction. Joins nest.
class JoinedBulkWrite {
public:
    JoinedBulkWrite(DatabaseModel& model, uint64_t number);
    ~JoinedBulkWrite();
    JoinedBulkWrite(const JoinedBulkWrite&) = delete;
    JoinedBulkWrite& operator=(const JoinedBulkWrite&) = delete;

private:
    DatabaseModel& model_;
    bool joined_;
};

} // namespace Model
