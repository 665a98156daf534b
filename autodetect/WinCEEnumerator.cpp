/*
 * Reports a Windows Mobile device from a connection manager's notifications. The enumerator
 * registers a sink on construction and withdraws it on destruction; in between, the sink alone
 * talks to the collector. Found and Lost use the same fixed name, so there is one such device at a
 * time.
 */
#include "autodetect/WinCEEnumerator.h"

#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/contract/PluginId.h"

#include <stdexcept>

namespace Autodetect::Connection {

namespace {

    const std::u16string ConnectionName = u"ACTIVESYNC";
    const std::u16string DeviceName = u"Windows Mobile based device";
    // What the device-path lookup looks for: the device's description and its class.
    const std::u16string MobileDeviceDescription = u"Microsoft Windows Mobile";
    const std::u16string MobileDeviceClassGuid = u"{25dbce51-6c8f-4a72-8a6d-b54c2b4fc835}";

} // namespace

// Both pointers are kept without ownership, so the collector and the lookup must outlive the
// sink's registration.
RapiConnectNotyfier::RapiConnectNotyfier(ICollector* collector, IDevicePathEnumerator* lookup)
    : collector_(collector)
    , lookup_(lookup)
{
}

void RapiConnectNotyfier::OnLogActive()
{
    ReportDevice();
}

// An answered connection is reported just like an active one, so the collector can get the same
// device twice under one name.
void RapiConnectNotyfier::OnLogAnswered()
{
    ReportDevice();
}

void RapiConnectNotyfier::OnLogDisconnection()
{
    collector_->Lost(ConnectionName);
}

void RapiConnectNotyfier::ReportDevice()
{
    // Only a missing lookup falls back to the connection name; a lookup that finds nothing puts
    // its empty result into the record.
    const std::u16string address
        = lookup_ ? lookup_->GetDevicePath(MobileDeviceDescription, MobileDeviceClassGuid) : ConnectionName;
    const PluginManager::ConnectionInfo connection(
        PluginManager::ConnectionInfo::ByName, DeviceName, ConnectionName, u"", address);
    collector_->Found(DeviceInfo(ConnectionName, DeviceName, PluginManager::PluginIdWindowsMobile, connection));
}

WinCEEnumerator::WinCEEnumerator(
    ICollector* collector, IDevicePathEnumerator* lookup, std::shared_ptr<IConnectionManager> manager)
    : manager_(std::move(manager))
{
    TRACE_METHOD_SYNC("Autodetect::Connection::WinCEEnumerator::WinCEEnumerator");
    // Throwing here or below means the destructor never runs, so Unadvise is called only after a
    // successful Advise and with the context it filled in.
    if (!manager_)
        throw std::runtime_error("CoCreateInstance failed");
    sink_ = std::make_shared<RapiConnectNotyfier>(collector, lookup);
    if (manager_->Advise(sink_, context_) != 0)
        throw std::runtime_error("IDccMan::Advise failed");
}

WinCEEnumerator::~WinCEEnumerator()
{
    TRACE_METHOD("Autodetect::Connection::WinCEEnumerator::~WinCEEnumerator");
    const int32_t result = manager_->Unadvise(context_);
    // A failure is only logged, as a destructor must not throw.
    if (result != 0)
        Tracer::PrintError("Error = 0x%08X", static_cast<uint32_t>(result));
}

} // namespace Autodetect::Connection
