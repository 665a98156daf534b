/*
 * Sends each file operation to the caller's replacement function when one is set, and otherwise to
 * the platform helper or Qt.
 */
#include "mvc/CaseFileSystem.h"

#include "platform/links/SymbolicLinkHelper.h"

#include <QFile>

namespace ModelViewController {

int CaseFileSystem::CheckLinkSupport() const
{
    return linkSupport ? linkSupport() : SymbolicLinkHelper::CheckSupport();
}

int CaseFileSystem::CopyFile(
    const QString& source, const QString& target, Platform::CopyProgressRoutine progress, void* data) const
{
    if (copy)
        return copy(source, target, progress, data);
    // The flag makes only this branch refuse an existing target; a replacement copy has to refuse
    // it itself.
    return Platform::CopyFileWithProgress(
        source.toStdU16String(), target.toStdU16String(), progress, data, Platform::CopyFailIfExists);
}

bool CaseFileSystem::RemoveFile(const QString& path) const
{
    return remove ? remove(path) : QFile::remove(path);
}

} // namespace ModelViewController
