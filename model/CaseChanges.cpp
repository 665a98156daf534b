/*
 * Keeps one atomic count for the whole process, which threads may raise and read without a lock.
 */
#include "model/CaseChanges.h"

#include <atomic>

namespace Model::CaseChanges {

namespace {

    std::atomic<uint64_t> count { 0 };

} // namespace

uint64_t Count()
{
    return count.load();
}

void Note()
{
    ++count;
}

} // namespace Model::CaseChanges
