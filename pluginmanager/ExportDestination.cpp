#include "pluginmanager/ExportDestination.h"

#include <QDir>
#include <QFileInfo>

ExportDestination ExportDestination::FromPath(const QString& path)
{
    const QFileInfo file(path);
    return { QDir::toNativeSeparators(file.absolutePath()), file.baseName(), file.completeSuffix() };
}
