/*
 * Puts a scripted disk listing in place of the KRBOX controller's own for the object's lifetime.
 * The test's thread sets disks and failures while the wait's thread lists them, so both sides take
 * the lock. The listing refers to this object, which must outlive any pass that uses it.
 */
#include "tests/mvc/support/ScriptedDrives.h"

#include "mvc/MVC_Controller_KRBOX.h"

#include <QMutexLocker>

#include <stdexcept>

using MemoryCardPhysical::Device::DiskList;
using MemoryCardPhysical::Device::MemoryCardDevice;
using ModelViewController::MVC_Controller_KRBOX;

ScriptedDrives::ScriptedDrives(std::chrono::milliseconds pause)
{
    MVC_Controller_KRBOX::DriveScan scan;
    scan.pause = pause;
    scan.listing = [this] {
        QMutexLocker locker(&lock_);
        // Counted before the failure check, so a listing that throws counts too.
        ++listings_;
        if (failures_ > 0) {
            --failures_;
            throw std::runtime_error(failure_);
        }
        // Copied under the lock: the device's function may run after the lock is released.
        const DiskList disks = disks_;
        return MemoryCardDevice([disks](DiskList::const_iterator, DiskList::const_iterator, DiskList& output) { output = disks; },
            empty_.Environment());
    };
    MVC_Controller_KRBOX::SetDriveScan(scan);
}

ScriptedDrives::~ScriptedDrives()
{
    MVC_Controller_KRBOX::SetDriveScan({});
}

Disk::Types::RemovableDeviceInfo ScriptedDrives::Listed(uint32_t mediaType, const QString& mountPoint)
{
    Disk::Types::RemovableDeviceInfo disk;
    disk.friendlyName = u"Scripted disk";
    disk.geometry.mediaType = mediaType;
    disk.mountPoint = mountPoint.toStdU16String();
    return disk;
}

void ScriptedDrives::Report(std::vector<Disk::Types::RemovableDeviceInfo> disks)
{
    QMutexLocker locker(&lock_);
    disks_ = std::move(disks);
}

void ScriptedDrives::Fail(int times, const std::string& text)
{
    QMutexLocker locker(&lock_);
    // Replaces what is left of an earlier count instead of adding to it.
    failures_ = times;
    failure_ = text;
}

int ScriptedDrives::Listings() const
{
    QMutexLocker locker(&lock_);
    return listings_;
}
