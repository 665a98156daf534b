#pragma once

#include "autodetect/ConnectionManager.h"
#include "autodetect/ICollector.h"
#include "autodetect/IDevicePathEnumerator.h"
#include "autodetect/IEnumerator.h"

#include <cstdint>
#include <memory>

namespace Autodetect::Connection {

// The sink registered with the connection manager: a connection that comes up reports the one Windows
// Mobile device "ACTIVESYNC", a disconnection loses it.
class RapiConnectNotyfier : public IConnectionManagerSink {
public:
    // The lookup, when given, finds the device path that goes into the record's address.
    RapiConnectNotyfier(ICollector* collector, IDevicePathEnumerator* lookup);

    void OnLogIpAddr(uint32_t) override { }
    void OnLogTerminated() override { }
    void OnLogActive() override;
    void OnLogInactive() override { }
    void OnLogAnswered() override;
    void OnLogListen() override { }
    void OnLogDisconnection() override;
    void OnLogError() override { }

private:
    void ReportDevice();

    ICollector* collector_;
    IDevicePathEnumerator* lookup_;
};

// Windows Mobile devices, known only through the connection manager's notifications; no start-up scan.
class WinCEEnumerator : public IEnumerator {
public:
    // Registers with the manager. Throws std::runtime_error when there is no manager or it refuses.
    WinCEEnumerator(ICollector* collector, IDevicePathEnumerator* lookup,
        std::shared_ptr<IConnectionManager> manager = CreateConnectionManager());
    ~WinCEEnumerator() override;

    void Collect(const DeviceInfo&) override { }

private:
    std::shared_ptr<IConnectionManager> manager_;
    uint32_t context_ = 0;
    std::shared_ptr<RapiConnectNotyfier> sink_;
};

} // namespace Autodetect::Connection
