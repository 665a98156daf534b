#pragma once

#include "autodetect/ICollector.h"
#include "autodetect/massstorage/MassStorageServices.h"
#include "platform/sync/Thread.h"
#include "platform/sync/WaitObject.h"

#include <string>

namespace Autodetect::Connection {

// The worker of one volume: after each arrival it lists the removable disks, probes those without a
// medium for SIM-card readers and tests its own volume for a Garmin unit.
class MSChecker {
public:
    MSChecker(ICollector& collector, const std::u16string& driveRoot, const MassStorageServices& services);
    virtual ~MSChecker();
    MSChecker(const MSChecker&) = delete;
    MSChecker& operator=(const MSChecker&) = delete;

    void Start();
    // Ends a wait between failed listings and waits for the run to end; a run whose listings succeeded
    // finishes its probes first.
    void Stop();

private:
    static void Run(void* checker);
    void Check();

    std::u16string driveRoot_;
    ICollector& collector_;
    const MassStorageServices services_;
    Platform::Thread thread_;
    Platform::ManualResetEvent stopEvent_;
};

} // namespace Autodetect::Connection
