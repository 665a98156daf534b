#pragma once

#include "platform/io/FileIdentity.h"
#include "tests/support/FileBytes.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// What happens to an open case's file behind the program's back.
enum class CaseFileChange { None, Replaced, MovedAway, MovedAndReplaced, Deleted };

struct CaseFileChangeRow {
    const char* name;
    CaseFileChange change;
};

// Every change, the case left in place first.
extern const CaseFileChangeRow CaseFileChanges[5];

// Whether the case's file still has a name after the change, at movedTo.
bool CaseMoves(CaseFileChange change);

// Changes the case's file at the path as the change says: moves it to movedTo, deletes it, and moves the file other
// over the path. A failure fails the calling test.
void ChangeCaseFile(CaseFileChange change, const QString& path, const QString& movedTo, const QString& other);

// The box that the case's close shows after the change, as the Examiner notes it with the moved case's texts in the
// program's English (EnglishTexts); empty for a case left in place.
QString MovedCaseBox(CaseFileChange change, const QString& movedTo, const QString& path);

// Each regular file of a folder by its name.
using FolderState = std::map<QString, FileState>;
FolderState StateOfFolder(const QString& folder);

// Fails the calling test unless the folder holds the files it held before, less the removed and with the added names,
// each unchanged, and the case's file, when it is at movedTo, the same file at rest there.
void ExpectFolder(const QString& folder, const FolderState& before, const QStringList& removed, const QStringList& added,
    const QString& movedTo, const std::optional<Platform::FileIdentity>& caseFile);
