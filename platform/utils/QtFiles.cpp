#include "platform/utils/QtFiles.h"

#include "platform/win/Files.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace Utils {

namespace {

bool IsRunningExecutable(const QString& file)
{
    struct stat wanted{};
    struct stat running{};
    return ::stat(QFile::encodeName(file).constData(), &wanted) == 0 && ::stat("/proc/self/exe", &running) == 0 &&
           wanted.st_dev == running.st_dev && wanted.st_ino == running.st_ino;
}

} // namespace

QString MakeUniqueFileName(const QString& folder, const QString& name, const QString& extension)
{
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
    const QString folder = info.isDir() ? path : info.path();
    const QString probe = MakeUniqueFileName(folder, QStringLiteral("1"));
    QDir root;
    return root.mkdir(probe) && root.rmdir(probe);
}

QString GetFileVersionString(const QString& file)
{
    if (!IsRunningExecutable(file))
        return QString();
    return QStringLiteral("%1.%2.%3.%4").arg(VKR_VERSION_MAJOR).arg(VKR_VERSION_MINOR).arg(VKR_VERSION_PATCH).arg(VKR_VERSION_TWEAK);
}

} // namespace Utils
