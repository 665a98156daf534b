#pragma once

#include <cstdint>

namespace Model::CaseChanges {

// A number that every change of what the application model shows of a case moves on: a case opened or closed, an
// item, grid or binary added or an item removed, a grid's captions, a bulk write, a stored file's group, a
// transaction of work. It moves when a change begins and again when it has been committed, so that a reader whose
// snapshot began in between (it saw the count of the begun change, not the change itself) finds the count moved
// on. It counts across every case of the process, so that it never repeats from one case to the next.
uint64_t Count();
void Note();

// Notes a change at its beginning and, at the end of the scope, once the statements it wrapped have committed.
class Scope {
public:
    Scope() { Note(); }
    ~Scope() { Note(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace Model::CaseChanges
