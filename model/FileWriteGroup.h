#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace Model {

// Stored files written one after another on a connection share one bulk write, committed once the group
// is full: every commit waits for the disk, and a small file's own pages (its item and rows, the last
// pages of the indexes) are mostly the very pages its neighbours write too. A group never stays open
// longer than that while files keep coming; the thread's next other write or the end of its connection
// commits it, as for a grid.
struct FileWriteGroup {
    static constexpr int MaxFiles = 64;
    static constexpr int64_t MaxBytes = 16 * 1024 * 1024;
    static constexpr std::chrono::milliseconds MaxAge { 500 };
    // Tells the time that a group's age is measured in; tests set a clock of their own.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // The group's bulk write; 0 before the first.
    uint64_t bulkWrite = 0;
    int files = 0;
    int64_t bytes = 0;
    std::chrono::steady_clock::time_point began;

    bool IsFull(std::chrono::steady_clock::time_point now) const
    {
        return files >= MaxFiles || bytes >= MaxBytes || now - began >= MaxAge;
    }
};

} // namespace Model
