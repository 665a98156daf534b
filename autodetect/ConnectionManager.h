#pragma once

#include <cstdint>
#include <memory>

namespace Autodetect::Connection {

// What the desktop connection manager for Windows Mobile devices tells a registered client.
class IConnectionManagerSink {
public:
    virtual void OnLogIpAddr(uint32_t address) = 0;
    virtual void OnLogTerminated() = 0;
    virtual void OnLogActive() = 0;
    virtual void OnLogInactive() = 0;
    virtual void OnLogAnswered() = 0;
    virtual void OnLogListen() = 0;
    virtual void OnLogDisconnection() = 0;
    virtual void OnLogError() = 0;
    virtual ~IConnectionManagerSink() = default;
};

// The desktop connection manager: it calls its registered sinks when a device connection comes up and goes down.
class IConnectionManager {
public:
    // Registers the sink and returns 0 with the registration's context, or an error code.
    virtual int32_t Advise(const std::shared_ptr<IConnectionManagerSink>& sink, uint32_t& context) = 0;
    // Ends the registration; 0 or an error code.
    virtual int32_t Unadvise(uint32_t context) = 0;
    virtual ~IConnectionManager() = default;
};

// The connection manager installed on this machine; null when there is none.
std::shared_ptr<IConnectionManager> CreateConnectionManager();

} // namespace Autodetect::Connection
