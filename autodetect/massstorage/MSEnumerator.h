#pragma once

#include "autodetect/ICollector.h"
#include "autodetect/IVolumeEnumerator.h"
#include "autodetect/massstorage/MSChecker.h"
#include "autodetect/massstorage/MassStorageServices.h"
#include "platform/sync/CriticalSection.h"

#include <map>
#include <memory>
#include <string>

namespace Autodetect::Connection {

// Removable mass storage: Garmin units at start-up, and after each volume arrival a checker for that
// volume, which looks for SIM-card readers and a Garmin unit. Volumes are block device nodes.
class MSEnumerator : public IVolumeEnumerator {
public:
    explicit MSEnumerator(ICollector& collector, MassStorageServices services = MassStorageServices::System());
    // Stops every checker and waits for it.
    ~MSEnumerator() override;

    // The start-up scan: reports the Garmin units among the disks with a medium; the record is ignored.
    void Collect(const DeviceInfo& device) override;
    // Starts the volume's checker again, after waiting for a run in progress.
    void VolumeArrival(const std::u16string& volume) override;
    // Stops the volume's checker, waits for it and forgets it.
    void VolumeRemoved(const std::u16string& volume) override;

private:
    ICollector& collector_;
    const MassStorageServices services_;
    std::map<std::u16string, std::shared_ptr<MSChecker>> checkers_;
    Platform::CriticalSection lock_;
};

} // namespace Autodetect::Connection
