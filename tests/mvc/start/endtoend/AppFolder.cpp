/*
 * Finds folders beside the running executable by joining names to its folder, without checking
 * that they exist.
 */
#include "tests/mvc/start/endtoend/AppFolder.h"

#include "platform/utils/ModuleFolder.h"

#include <QDir>

namespace AppFolder {

QString Path()
{
    return QString::fromStdString(Utilities::Common::GetModuleFolder());
}

QString Subfolder(const QString& name)
{
    return QDir(Path()).filePath(name);
}

} // namespace AppFolder
