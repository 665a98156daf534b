#pragma once

#include "autodetect/ADeviceWatcher.h"
#include "autodetect/IWatcherFactory.h"

#include <memory>
#include <mutex>

namespace Autodetect {

// The watcher of this program: the event thread, the USB interface, mass-storage, Windows Mobile and
// simulated-device enumerators, all made by the factory at each start and released at each stop.
class DeviceWatcher : public ADeviceWatcher {
public:
    DeviceWatcher(IDeviceWatcherObserver* observer, std::shared_ptr<IWatcherFactory> factory);
    ~DeviceWatcher() override;

    void InterfaceArrival(const UsbInterfaceClass& interfaceClass) override;
    void InterfaceRemoved(const std::u16string& interfacePath) override;
    void VolumeArrival(const std::u16string& volume) override;
    void VolumeRemoved(const std::u16string& volume) override;
    void SimulatedDeviceArrival(const std::u16string& scenarioPath) override;
    void SimulatedDeviceRemoved(const std::u16string& scenarioPath) override;

protected:
    void StartEnumerators() override;
    void StopEnumerators() override;

private:
    // The event thread takes its own reference, so the GUI thread may set or release one meanwhile.
    std::shared_ptr<IUsbInterfaceEnumerator> CurrentUsbEnumerator();
    std::shared_ptr<IVolumeEnumerator> CurrentVolumeEnumerator();
    std::shared_ptr<Connection::SimulatedDeviceEnumerator> CurrentSimulatedDeviceEnumerator();

    std::shared_ptr<IWatcherFactory> factory_;
    std::mutex enumeratorsMutex_;
    std::shared_ptr<IUsbInterfaceEnumerator> usbEnumerator_;
    std::shared_ptr<IVolumeEnumerator> volumeEnumerator_;
    std::shared_ptr<Connection::SimulatedDeviceEnumerator> simulatedDeviceEnumerator_;
    std::shared_ptr<IEnumerator> mobileEnumerator_;
};

} // namespace Autodetect
