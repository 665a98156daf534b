/*
 * Builds one example of each kind of path that opens to no regular file, paired with the expected
 * wording. The list comes back whole or empty, so a caller can tell a failed set-up from a result.
 */
#include "tests/support/NoRegularFiles.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

std::vector<NoRegularFile> MakeNoRegularFiles(const QString& folder)
{
    const QString fifo = folder + QStringLiteral("/fifo.kr");
    const QString linkToFifo = folder + QStringLiteral("/link-to-fifo.kr");
    const QString loop = folder + QStringLiteral("/loop.kr");
    const QString twoLinkLoop = folder + QStringLiteral("/two-link-loop.kr");
    const QString other = folder + QStringLiteral("/other.kr");
    const QString caseFolder = folder + QStringLiteral("/folder.kr");
    const QString dangling = folder + QStringLiteral("/dangling.kr");
    // A symbolic link may name a target that does not exist, which lets the loops be made one link
    // at a time. The chain stops at the first failure, such as a name already taken.
    const bool made = ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 && QFile::link(fifo, linkToFifo)
        && QFile::link(loop, loop) && QFile::link(other, twoLinkLoop) && QFile::link(twoLinkLoop, other)
        && QDir().mkpath(caseFolder) && QFile::link(folder + QStringLiteral("/gone.kr"), dangling);
    if (!made)
        return {};
    const char* const LinkLoop = "a loop of symbolic links";
    return { { fifo, "a FIFO" }, { linkToFifo, "a FIFO" }, { loop, LinkLoop }, { twoLinkLoop, LinkLoop },
        { caseFolder, "a folder" }, { dangling, "missing" } };
}
