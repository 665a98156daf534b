/*
 * Holds the view interface's common part: the free-space check, and empty defaults for the save
 * and delete slots so that a view without those flows need not override them. HasEnoughFreeSpace
 * relies on CheckFreeSpace, which puts the question to the query it is given, QueryFreeSpace by
 * default.
 */
#include "mvc/IView.h"

#include "platform/win/Volumes.h"

#include <QFileInfo>

#include <cstdint>

namespace ModelViewController {

IView::IView(QObject* parent)
    : QObject(parent)
{
}

IView::~IView() = default;

bool IView::QueryFreeSpace(const QString& folder, uint64_t& freeBytes)
{
    uint64_t totalBytes = 0;
    uint64_t totalFreeBytes = 0;
    return Platform::QueryDiskFreeSpace(folder.toStdU16String(), freeBytes, totalBytes, totalFreeBytes);
}

IView::FreeSpace IView::CheckFreeSpace(qint64 estimatedSize, const QString& casePath, const FreeSpaceQuery& query)
{
    uint64_t freeBytes = 0;
    // Only the folder part of the path is asked about, so the case file need not exist yet.
    if (!query(QFileInfo(casePath).absolutePath(), freeBytes))
        return FreeSpace::Unknown;
    // Unsigned, so that no estimate overflows into "enough".
    const uint64_t needed = static_cast<uint64_t>(estimatedSize < 0 ? 0 : estimatedSize) + FreeSpaceMargin;
    // An estimate of 0 or less still needs the margin, and exactly 52428800 free bytes then count
    // as Enough.
    return freeBytes >= needed ? FreeSpace::Enough : FreeSpace::Short;
}

bool IView::HasEnoughFreeSpace(qint64 estimatedSize, const QString& casePath)
{
    return CheckFreeSpace(estimatedSize, casePath) != FreeSpace::Short;
}

// Only the KRBOX edition saves a case to a flash drive and deletes it from the workstation.
void IView::slotCaseDeleteStart(std::shared_ptr<QDialog>&)
{
}

void IView::slotCaseDeleteDone(std::shared_ptr<QDialog>&)
{
}

void IView::slotCaseDeleteError(std::shared_ptr<QDialog>&)
{
}

void IView::slotSaveCaseStart(std::shared_ptr<QDialog>&)
{
}

void IView::slotSaveCaseDone(std::shared_ptr<QDialog>&, const QString&)
{
}

void IView::slotSaveCaseClicked()
{
}

void IView::slotOnDeleteCase()
{
}

} // namespace ModelViewController
