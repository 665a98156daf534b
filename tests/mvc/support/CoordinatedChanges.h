#pragma once

#include "tests/mvc/support/SealedCaseEdits.h"

#include <QString>
#include <QVariantList>

#include <vector>

// Changes of a sealed case in two or three related places at once, made to agree with each other as an editor of the
// file would make them (a row's number and its item's count, a column with its caption), each with a number that is
// large, negative, zero or at the type's limit, or drawn by a seeded generator: a count, a number or a length read from
// the case then agrees with a second place and can no longer be taken for damage by comparing the two.
namespace CoordinatedChanges {

struct Statement {
    QString text;
    QVariantList values;
};

struct Change {
    QString name;
    std::vector<Statement> statements;
};

// count changes from the seed, the fixed numbers of each kind first, then numbers the seed draws; the same seed gives
// the same changes. They name the sweep's case: the grids "ADN" (three rows) and "Inbox" (two), the folder
// "Phonebook" and the stored file "fragment.bin".
std::vector<Change> Generate(unsigned seed, int count);

// Makes the change on a case without constraints; false with the engine's reason when a statement fails.
bool Apply(const SealedCaseEdits::Queries& queries, const Change& change, QString* reason);

} // namespace CoordinatedChanges
