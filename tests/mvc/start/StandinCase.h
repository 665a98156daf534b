#pragma once

#include "tests/support/TempFolder.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Model {
class DatabaseModel;
}

// A sealed case that the SIM-card reader's stand-in plug-in filled, as an acquisition leaves it, written in a child
// process (the acquisition needs an application object and a loader library of its own); with a bookmark on its
// first grid row when asked, and from the scenario file when one is given.
bool WriteStandinCase(const QString& path, bool bookmarked = false, const QString& scenarioFile = QString());
// What the function returns when run in a child process, which keeps the engine out of the test's own; -1 when the
// child does not end with a status.
int InChild(const std::function<int()>& work);
// Whether each case is read-only at rest, opens, and the case validator finds it good, checked in one child process;
// what failed goes to the test's output.
bool AtRestAndGood(const QStringList& paths);
// Changes a case as an editor of its file could, in a child process that opens it as the program does and closes it
// read-only at rest again; whether the change was made. What failed goes to the test's output.
bool ChangeCase(const QString& path, const std::function<void(Model::DatabaseModel&)>& change);
// A link in the folder that leads to the file (compared by identity).
bool HasLinkTo(const QString& folder, const QString& file);
// Whether the case file is read-only at rest and no link of the program's links folder leads to it any more.
void ExpectClosedAtRest(const TempFolder& cases, const QString& casePath);
