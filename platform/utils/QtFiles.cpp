/*
 * File helpers on Qt strings: free names, a write test and the program's version. The write test
 * creates and removes a folder under a free name, so it asks the file system itself instead of
 * reading permission bits.
 */
#include "platform/utils/QtFiles.h"

#include "platform/io/FileIdentity.h"
#include "platform/win/Files.h"

#include <QDir>
#include <QFileInfo>

namespace Utils {

namespace {

    // Compares file identities, not path text, so a link to the executable matches too. A file
    // without an identity gives false.
    bool IsRunningExecutable(const QString& file)
    {
        const std::optional<Platform::FileIdentity> wanted = Platform::IdentityOfPath(QFile::encodeName(file).toStdString());
        return wanted && wanted == Platform::IdentityOfPath("/proc/self/exe");
    }

} // namespace

QString MakeUniqueFileName(const QString& folder, const QString& name, const QString& extension)
{
    // Tries "name_1", "name_2" and so on; the name is found free but not reserved.
    for (qulonglong number = 1;; ++number) {
        const QString candidate = folder + QLatin1Char('/') + name + QLatin1Char('_') + QString::number(number) + extension;
        if (!Platform::FileExistsA(QFile::encodeName(candidate).toStdString()))
            return candidate;
    }
}

QString MakeUniqueFileName(const QString& folder, const QString& name)
{
    return MakeUniqueFileName(folder, name, QString());
}

bool IsFolderWritable(const QString& path)
{
    // An empty path names no folder; probing the current folder instead would answer another question.
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // For a path that is not an existing folder, its parent is probed.
    const QString folder = info.isDir() ? path : info.path();
    const QString probe = MakeUniqueFileName(folder, QStringLiteral("1"));
    QDir root;
    return root.mkdir(probe) && root.rmdir(probe);
}

QString GetFileVersionString(const QString& file)
{
    // The version numbers are built into this program, so they can answer for its own executable
    // alone.
    if (!IsRunningExecutable(file))
        return QString();
    return QStringLiteral("%1.%2.%3.%4")
        .arg(VKR_VERSION_MAJOR)
        .arg(VKR_VERSION_MINOR)
        .arg(VKR_VERSION_PATCH)
        .arg(VKR_VERSION_TWEAK);
}

} // namespace Utils
