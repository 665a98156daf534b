/*
 * Applies a change to a case file on disk, builds the message expected for it and checks what the
 * folder holds afterwards. Two questions split the changes: whether the case itself moves, and
 * whether another file ends up at its path. Both the file operations and the message text follow
 * from these, so a new kind of change must be given its answers in both helpers.
 */
#include "tests/mvc/support/MovedCaseFiles.h"

#include "model/CaseFileCheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdio>

#include <unistd.h>

namespace {

const char* const DeletedText = "The case file was deleted while it was open, or another file was moved over it: no name "
                                "leads to the case any more.";
const char* const MovedText = "The case file was moved while it was open. The case is now at %1, closed and read-only.";
const char* const OtherAtPathText = "The file now at %1 is another file: it was left as it is, neither removed nor copied.";
const char* const NothingAtPathText = "Nothing lies at %1 now.";

bool OtherAtPath(CaseFileChange change)
{
    return change == CaseFileChange::Replaced || change == CaseFileChange::MovedAndReplaced;
}

void Rename(const QString& from, const QString& to)
{
    // The C function replaces an existing target, which the replacing changes rely on;
    // QFile::rename would refuse.
    ASSERT_EQ(std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()), 0)
        << from.toStdString() << " -> " << to.toStdString();
}

} // namespace

const CaseFileChangeRow CaseFileChanges[5] = {
    { "left in place", CaseFileChange::None },
    { "replaced by another case moved over it", CaseFileChange::Replaced },
    { "moved away", CaseFileChange::MovedAway },
    { "moved away, another case moved to its path", CaseFileChange::MovedAndReplaced },
    { "deleted", CaseFileChange::Deleted },
};

bool CaseMoves(CaseFileChange change)
{
    return change == CaseFileChange::MovedAway || change == CaseFileChange::MovedAndReplaced;
}

void ChangeCaseFile(CaseFileChange change, const QString& path, const QString& movedTo, const QString& other)
{
    // The case has to leave first: for MovedAndReplaced, moving the other file in earlier would
    // overwrite it.
    if (CaseMoves(change))
        Rename(path, movedTo);
    if (change == CaseFileChange::Deleted) {
        ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
    }
    if (OtherAtPath(change))
        Rename(other, path);
}

QString MovedCaseBox(CaseFileChange change, const QString& movedTo, const QString& path)
{
    if (change == CaseFileChange::None)
        return QString();
    // MovedAway gives the moved text with the new path, then the sentence that nothing lies at the
    // old one. Each text gets its path before they are joined, so a "%1" inside a path stays as it
    // is.
    const QString where = CaseMoves(change) ? QString::fromLatin1(MovedText).arg(movedTo) : QString::fromLatin1(DeletedText);
    const QString atPath = QString::fromLatin1(OtherAtPath(change) ? OtherAtPathText : NothingAtPathText).arg(path);
    return QStringLiteral("box Case Moved|") + where + QLatin1Char(' ') + atPath;
}

FolderState StateOfFolder(const QString& folder)
{
    FolderState files;
    const QDir dir(folder);
    // Hidden files are listed too, so a leftover dot file shows up in the comparison. Subfolders
    // are not looked into.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        files[name] = StateOf(dir.filePath(name));
    return files;
}

void ExpectFolder(const QString& folder, const FolderState& before, const QStringList& removed, const QStringList& added,
    const QString& movedTo, const std::optional<Platform::FileIdentity>& caseFile)
{
    const FolderState after = StateOfFolder(folder);
    // With a and b before, a removed and c added, the names expected are b and c.
    QStringList expected = added;
    for (const auto& file : before)
        if (!removed.contains(file.first))
            expected.append(file.first);
    expected.sort();
    QStringList names;
    for (const auto& file : after)
        names.append(file.first);
    EXPECT_EQ(names.join(' ').toStdString(), expected.join(' ').toStdString());
    const QDir dir(folder);
    for (const auto& file : before) {
        const auto now = after.find(file.first);
        // A missing file was either listed as removed or has already failed the comparison of
        // names.
        if (now == after.end())
            continue;
        const QString path = dir.filePath(file.first);
        // The paths are compared as text, so movedTo must be spelled as the folder, a slash and
        // the name. The checks below run only when before lists that name.
        if (path != movedTo) {
            ExpectUnchanged(path, file.second, file.first.toUtf8().constData());
            continue;
        }
        // The close switched the case to read-only where it went: the same file, at rest, its permissions kept.
        EXPECT_TRUE(now->second.identity == caseFile) << "the moved case";
        EXPECT_EQ(now->second.mode, file.second.mode) << "the moved case";
        EXPECT_EQ(Model::IsReadOnlyDatabase(path), std::optional<bool>(true)) << "the moved case";
    }
}
