/*
 * Copies a folder on disk into the evidence tree in two recursive walks. HoldsFiles first looks
 * for a single file, and only if it finds one does Mirror open the top folder and let WriteFolder
 * write the content. Both walks list through EntriesOf, so they agree on what counts as an entry.
 */
#include "plugins/backup/BackupFolderMirror.h"

#include "plugins/scenario/FileContent.h"

#include <QDateTime>
#include <QDir>

namespace Backup {

namespace {

    // Leaving out the dot entries and symbolic links also keeps the recursion from running in
    // circles.
    const QDir::Filters Entries = QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks;

    QFileInfoList EntriesOf(const QString& folder)
    {
        return QDir(folder).entryInfoList(Entries, QDir::Name | QDir::DirsFirst);
    }

    std::u16string ToU16(const QString& text)
    {
        return text.toStdU16String();
    }

} // namespace

BackupFolderMirror::BackupFolderMirror(Scenario::IScenarioHost& host)
    : host_(host)
{
}

QString BackupFolderMirror::SourceFolder(const QString& importPath)
{
    const QFileInfo chosen(importPath);
    // A path that does not exist is not a directory either, so it yields its parent:
    // "/case/phone/info.bin" gives "/case/phone".
    return chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath();
}

bool BackupFolderMirror::HoldsFiles(const QString& folder)
{
    for (const QFileInfo& entry : EntriesOf(folder))
        if (entry.isFile() || HoldsFiles(entry.filePath()))
            return true;
    return false;
}

bool BackupFolderMirror::Mirror(const QString& folder)
{
    // Tested before the scope opens, so an empty backup leaves no folder behind.
    if (!HoldsFiles(folder))
        return false;
    const QFileInfo top(folder);
    Scenario::FolderScope scope(host_, ToU16(top.fileName()), {});
    WriteFolder(top.absoluteFilePath(), QString());
    return true;
}

void BackupFolderMirror::WriteFolder(const QString& folder, const QString& relativePath)
{
    for (const QFileInfo& entry : EntriesOf(folder)) {
        host_.CheckAbort();
        // The path leaves out the top folder: "DCIM" at the first level, then "DCIM/a.jpg" below
        // it.
        const QString path = relativePath.isEmpty() ? entry.fileName() : relativePath + '/' + entry.fileName();
        if (entry.isDir()) {
            // A subfolder without files is still written, since only the top folder is tested for
            // content.
            Scenario::FolderScope scope(host_, ToU16(entry.fileName()), {});
            WriteFolder(entry.filePath(), path);
        } else if (entry.isFile()) {
            Scenario::FileContent content(entry.filePath());
            host_.WriteBinary(ToU16(entry.fileName()), FileProperties(entry, path), {}, content);
        }
    }
}

Scenario::Properties BackupFolderMirror::FileProperties(const QFileInfo& file, const QString& relativePath)
{
    return {
        { u"Path", ToU16(relativePath) },
        { u"Size", ToU16(QString::number(file.size())) },
        { u"Modified", ToU16(file.lastModified().toUTC().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))) },
    };
}

} // namespace Backup
