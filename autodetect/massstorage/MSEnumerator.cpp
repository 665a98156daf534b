/*
 * Reports Garmin units on mass-storage volumes, either at once for all listed disks or through one
 * background checker per arrived volume. The map of checkers is changed under the lock, and
 * dropping a checker waits for its run.
 */
#include "autodetect/massstorage/MSEnumerator.h"

#include "autodetect/disk/DiskFunctions.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <exception>

namespace Autodetect::Connection {

MSEnumerator::MSEnumerator(ICollector& collector, MassStorageServices services)
    : collector_(collector)
    , services_(std::move(services))
{
}

MSEnumerator::~MSEnumerator()
{
    TRACE_METHOD("Autodetect::Connection::MSEnumerator::~MSEnumerator");
    Platform::AutoCriticalSection guard(lock_);
    checkers_.clear();
}

void MSEnumerator::Collect(const DeviceInfo&)
{
    TRACE_METHOD("Autodetect::Connection::MSEnumerator::Collect");
    try {
        // An exception from one report also ends the loop, so the remaining disks are not tested.
        for (const auto& disk : services_.listDisks(Disk::Functions::DisksWithExtents))
            ReportGarminDevice(collector_, services_, disk);
    } catch (const std::exception& error) {
        Tracer::PrintError("EXCEPTION: Cannot do SearchRemovalDisks(). Error = %s", error.what());
    }
}

void MSEnumerator::VolumeArrival(const std::u16string& volume)
{
    Platform::AutoCriticalSection guard(lock_);
    auto& checker = checkers_[volume];
    if (!checker)
        checker = std::make_shared<MSChecker>(collector_, volume, services_);
    // A repeated arrival restarts the same checker. Stop waits for the earlier run with the lock
    // held, so other arrivals and removals wait too.
    checker->Stop();
    checker->Start();
}

void MSEnumerator::VolumeRemoved(const std::u16string& volume)
{
    Platform::AutoCriticalSection guard(lock_);
    checkers_.erase(volume);
}

} // namespace Autodetect::Connection
