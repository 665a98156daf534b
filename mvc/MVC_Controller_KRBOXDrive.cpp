#include "mvc/MVC_Controller_KRBOX.h"

#include "platform/sync/WaitUntil.h"
#include "platform/task/Task.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "widgets/CustomMessageBox.h"

#include <QMutex>
#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QThread>

#include <stdexcept>

namespace ModelViewController {

namespace {

    using MemoryCardPhysical::Device::MemoryCardDevice;

    QMutex scanLock;

    MVC_Controller_KRBOX::DriveScan& CurrentScan()
    {
        static MVC_Controller_KRBOX::DriveScan scan;
        return scan;
    }

    MVC_Controller_KRBOX::DriveScan TakeScan()
    {
        QMutexLocker locker(&scanLock);
        return CurrentScan();
    }

} // namespace

void MVC_Controller_KRBOX::SetDriveScan(DriveScan scan)
{
    QMutexLocker locker(&scanLock);
    CurrentScan() = std::move(scan);
}

void MVC_Controller_KRBOX::WaitRemovableDrive(QFileInfo& drive)
{
    TRACE_METHOD("ModelViewController::MVC_Controller_KRBOX::WaitRemovableDrive");
    const DriveScan scan = TakeScan();
    for (;;) {
        krb_util::ThisTask::InterruptionPoint();
        try {
            MemoryCardDevice device
                = scan.listing ? scan.listing() : MemoryCardDevice(MemoryCardPhysical::Device::SelectAllDisks);
            const size_t count = device.friendlyNames().size();
            for (size_t index = 0; index < count; ++index) {
                device.diskInfos(index);
                // A case file reaches a flash drive only through its mounted file system; a fixed USB disk is no
                // flash drive.
                const std::u16string mountPoint = device.mountPoint();
                if (device.geometry().mediaType == Disk::Types::RemovableMedia && !mountPoint.empty()) {
                    drive.setFile(QString::fromStdU16String(mountPoint));
                    return;
                }
            }
        } catch (const std::runtime_error& error) {
            // A slow device answers late: the next pass asks again.
            Tracer::PrintLevel1("Runtime error (Possibly slow device) - %s", error.what());
        }
        // Without a pause the wait would keep a processor busy for as long as the examiner takes.
        QThread::msleep(static_cast<unsigned long>(scan.pause.count()));
    }
}

void MVC_Controller_KRBOX::slotWaitFlashDrive(std::shared_ptr<CustomMessageBox>& box, QFileInfo& drive)
{
    TRACE_METHOD("ModelViewController::MVC_Controller_KRBOX::slotWaitFlashDrive");
    if (RefusedWhileBusy("slotWaitFlashDrive"))
        return;
    // The wait lets the examiner's input through, so that the box can be closed: a case operation asked meanwhile
    // is refused, and a close is asked again once the wait and the save after it have ended.
    const QScopedValueRollback<bool> busy(caseOperationRunning_, true);
    krb_util::Task task(&MVC_Controller_KRBOX::WaitRemovableDrive, drive);
    if (box)
        connect(box.get(), &QDialog::finished, &task, &krb_util::Task::SafeInterrupt);
    task.start(QThread::InheritPriority);
    Platform::JoinThread(task, {}, QEventLoop::AllEvents);
}

} // namespace ModelViewController
