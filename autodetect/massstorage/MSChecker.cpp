/*
 * Runs one volume's check on its own thread: list the disks with and without a medium, retry while
 * listing fails, then hand the results to the report functions. Start and Stop control the run
 * through the stop event, and a run must have ended before the next Start.
 */
#include "autodetect/massstorage/MSChecker.h"

#include "autodetect/disk/DiskFunctions.h"
#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"

#include <exception>

namespace Autodetect::Connection {

MSChecker::MSChecker(ICollector& collector, const std::u16string& driveRoot, const MassStorageServices& services)
    : driveRoot_(driveRoot)
    , collector_(collector)
    , services_(services)
    , thread_(&MSChecker::Run)
{
}

MSChecker::~MSChecker()
{
    // The run uses this object's members, so it has to end before they are destroyed.
    Stop();
}

void MSChecker::Start()
{
    // The event stays set after a Stop; without the reset the first retry wait would end the new
    // run.
    stopEvent_.Reset();
    thread_.Start(this);
}

void MSChecker::Stop()
{
    stopEvent_.Set();
    thread_.Wait(Platform::Infinite);
}

void MSChecker::Run(void* checker)
{
    static_cast<MSChecker*>(checker)->Check();
}

void MSChecker::Check()
{
    using Disk::Functions::DisksWithExtents;
    using Disk::Functions::DisksWithoutExtents;
    std::vector<Disk::Types::RemovableDeviceInfo> withExtents;
    std::vector<Disk::Types::RemovableDeviceInfo> withoutExtents;
    // Both listings must succeed in the same try. Once the tries are used up, the code below goes
    // on with whatever the lists hold.
    for (int attempt = 0; attempt < services_.tries; ++attempt) {
        try {
            withExtents = services_.listDisks(DisksWithExtents);
            withoutExtents = services_.listDisks(DisksWithoutExtents);
            break;
        } catch (const std::exception&) {
            // A listing can fail while the system is still setting the new volume up.
            Tracer::PrintErrorSync("EXCEPTION: Cannot found drives for (%s)", Platform::Utf16ToUtf8(driveRoot_).c_str());
            if (stopEvent_.Wait(services_.retryIntervalMs))
                return;
        }
    }
    // Every reader is reported, whatever volume arrived; a Garmin unit only for this checker's volume.
    for (const auto& disk : withoutExtents)
        ReportSimReader(collector_, services_, disk);
    for (const auto& disk : withExtents)
        if (disk.driveRoot == driveRoot_)
            ReportGarminDevice(collector_, services_, disk);
}

} // namespace Autodetect::Connection
