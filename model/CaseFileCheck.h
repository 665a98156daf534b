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
    // The file could not be judged: the engine decides.
    NoneFound,
    // A page the list names as a table's pointer page is no pointer page, or one of another table or place.
    PointerPageMismatch,
    // A page the list names as a table's index root page is none, or another table's. The engine reads a table's index
    // root page only once the file is read-write, or only when it uses the table: it would find the damage only once
    // the open had written to the file.
    IndexRootMismatch,
    // The page list names a table whose record the list of tables (RDB$RELATIONS) does not hold: the engine has lost it.
    TableListIncomplete,
    // A database whose list of tables lacks a table that every case holds: no case.
    NotACase,
    // Nothing was found wrong, and the file holds the tables of a case by name.
    CaseTables,
};

// Whether the file begins as a database does, with a header page of any on-disk version. A file that does not (a
// text file under a case's name) is no case, whatever the engine says when it fails to read it.
bool BeginsWithDatabaseHeader(const QString& casePath);

// A cheap look at the file before the engine attaches it, which writes to it. The engine stops on its own latch, and
// the attach never returns, when a pointer page does not say what the list says of it; such a file is refused before
// that, and so is one whose index root pages do not. So is a database without the case's tables, by the names that
// its list of tables holds: no file that is no case is written to by an attach.
CaseFileVerdict CheckCaseFile(const QString& casePath);

// Whether the header page marks the database read-only (the engine's mode, not the file's permissions); nothing when
// the file has no header this reading knows.
std::optional<bool> IsReadOnlyDatabase(const QString& path);

} // namespace Model
