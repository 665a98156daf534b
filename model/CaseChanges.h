#pragma once

#include <atomic>
#include <cstdint>

namespace Model {

// A number that every change of what the application model shows of a case moves on: a case opened or closed, an
// item, grid or binary added or an item removed, a grid's captions, a bulk write, a stored file's group, a
// transaction of work. It moves when a change begins and again when it has been committed, so that a reader whose
// snapshot began in between (it saw the count of the begun change, not the change itself) finds the count moved
// on. Each case object (DatabaseModel) counts its own, across the cases it opens one after another, so that it never
// repeats from one case to the next, and another case object's change restarts none of its readers.
class CaseChanges {
public:
    CaseChanges() = default;
    CaseChanges(const CaseChanges&) = delete;
    CaseChanges& operator=(const CaseChanges&) = delete;

    uint64_t Count() const { return count_.load(); }
    void Note() { ++count_; }

    // Notes a change at its beginning and, at the end of the scope, once the statements it wrapped have committed.
    class Scope {
    public:
        explicit Scope(CaseChanges& changes)
            : changes_(changes)
        {
            changes_.Note();
        }
        ~Scope() { changes_.Note(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CaseChanges& changes_;
    };

private:
    std::atomic<uint64_t> count_ { 0 };
};

} // namespace Model
