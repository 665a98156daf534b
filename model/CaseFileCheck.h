#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace Model {

// One row of the engine's list of the pages that each table owns (RDB$PAGES).
struct PageListRow {
    uint32_t page = 0;
    uint16_t relation = 0;
    uint32_t sequence = 0;
    uint16_t type = 0;

    bool operator==(const PageListRow& other) const
    {
        return page == other.page && relation == other.relation && sequence == other.sequence && type == other.type;
    }
};

// The rows of the engine's page list, read from the case file with plain file reads, in the order the file
// holds them. Nothing when the file holds anything this reading does not understand: another page size or
// on-disk version, a page of the list that is not where the list leads, a record of the list that is
// fragmented, deleted by a transaction that may not have ended, or of another format.
std::optional<std::vector<PageListRow>> ReadPageList(const QString& casePath);

enum class CaseFileVerdict {
    // Nothing was found wrong, or the file could not be judged: the engine decides.
    NoneFound,
    // A page the list names as a table's pointer page is no pointer page, or one of another table or place.
    PointerPageMismatch,
    // The list names none but the engine's own tables: the file is a database, but no case.
    NoTableOfItsOwn,
};

// Whether the file begins as a database does, with a header page of any on-disk version. A file that does not (a
// text file under a case's name) is no case, whatever the engine says when it fails to read it.
bool BeginsWithDatabaseHeader(const QString& casePath);

// A cheap look at the file before the engine attaches it. The engine stops on its own latch, and the attach never
// returns, when a pointer page does not say what the list says of it; such a file is refused before that. So is a
// database without a table of its own: the engine would record the transactions that find no case in it.
CaseFileVerdict CheckCaseFile(const QString& casePath);

} // namespace Model
