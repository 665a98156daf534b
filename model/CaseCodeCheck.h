#pragma once

#include <QString>
#include <QStringList>

namespace Model {

class FireBirdDatabase;

// What a case holds of database code that is not the format's own, named for the log. The format has no trigger,
// function, package, computed column, check of a domain, index on an expression or external table; its procedures
// and views are the ones the program's scripts make, by name and source. Of a case of an older version, the procedures
// and views that its upgrade makes anew or drops are not compared: the upgrade never runs one of them before it made it
// (nor does the program read an older case before its upgrade). A case of a version that the program neither upgrades
// nor reads (older than the oldest it upgrades, newer than its own) is refused before anything of it is called: its
// procedures and views are not compared either.
struct ForeignCode {
    // At most MaximumNamed, and whether more were found.
    QStringList named;
    bool more = false;
    bool Found() const { return !named.isEmpty(); }
    // The names joined for a log line.
    QString Text() const;

    static constexpr int MaximumNamed = 16;
};

// Reads the metadata of the case attached on the connection, of the version that its version row gives. Throws
// QueryFailure (or Utils::CaseCorruptedException) when the metadata cannot be read.
ForeignCode FindForeignCode(FireBirdDatabase& connection, const QString& caseVersion);

} // namespace Model
