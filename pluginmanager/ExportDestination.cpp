/*
 * Decides before an export whether its target path can take a document, answering with a
 * translated reason or an empty text. The path's kind picks the check: an existing regular file is
 * probed by opening it, a missing name by looking at its folder, and other kinds are refused.
 * Refusals also go to the trace log.
 */
#include "pluginmanager/ExportDestination.h"

#include "platform/io/FileIdentity.h"
#include "platform/tracing/Tracer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Text(const char* key)
{
    return QCoreApplication::translate("ExportManager", key);
}

bool MayWriteFolder(const QString& path)
{
    // Creating a file needs search permission on the folder as well as write permission, so W_OK
    // alone would not do.
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

// Opened for writing without truncating it, and closed: the file stays as it is. Not blocking, and confirmed to be
// the regular file that was looked at, in case the name changed meanwhile.
bool MayWriteFile(const QString& path)
{
    // With O_NONBLOCK, a FIFO that has taken the name fails at once when it has no reader instead
    // of hanging the open. O_NOCTTY keeps a terminal from becoming the controlling one.
    const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat status { };
    const bool regular = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    ::close(file);
    return regular;
}

QString Refused(const QString& path, const QString& reason)
{
    Tracer::PrintError("The export destination %s is refused: %s", path.toUtf8().constData(), reason.toUtf8().constData());
    return reason;
}

} // namespace

QString ExportDestinationRefusal(const QString& path)
{
    if (path.isEmpty())
        return Refused(path, Text("ExportManager.Error.NoDestination"));
    const QString shown = QDir::toNativeSeparators(path);
    const Platform::PathKind kind = Platform::KindOfPath(path);
    if (kind == Platform::PathKind::RegularFile)
        return MayWriteFile(path) ? QString() : Refused(path, Text("ExportManager.Error.FileNotWritable").arg(shown));
    if (kind != Platform::PathKind::Missing)
        return Refused(path, Text("ExportManager.Error.NotAFile").arg(shown));
    // A bare name is made absolute first, so report.xlsx is checked against the current directory.
    const QString folder = QFileInfo(path).absolutePath();
    const QString shownFolder = QDir::toNativeSeparators(folder);
    if (Platform::KindOfPath(folder) != Platform::PathKind::Folder)
        return Refused(path, Text("ExportManager.Error.FolderMissing").arg(shownFolder));
    if (!MayWriteFolder(folder))
        return Refused(path, Text("ExportManager.Error.FolderNotWritable").arg(shownFolder));
    return QString();
}
