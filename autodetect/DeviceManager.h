#pragma once

#include "autodetect/DeviceInfo.h"
#include "autodetect/IDeviceWatcherObserver.h"
#include "autodetect/IWatcherFactory.h"

#include <QObject>

#include <memory>

namespace Autodetect {
class DeviceWatcher;
}

// The Qt-facing end of detection: owns the device watcher and turns its reports into signals.
// Initialize, Pause, Resume and the destructor run on the GUI thread; the signals are emitted on the
// thread that detected the change, so receivers on other threads get them queued.
class DeviceManager : public QObject, public Autodetect::IDeviceWatcherObserver {
    Q_OBJECT

public:
    // Without a factory the watcher is assembled from this machine's parts.
    explicit DeviceManager(std::shared_ptr<Autodetect::IWatcherFactory> factory = nullptr);
    ~DeviceManager() override;

    void Initialize();
    void Pause();
    void Resume();

    void AppearedDevice(const Autodetect::DeviceInfo& device) override;
    void DisappearedDevice(const Autodetect::DeviceInfo& device) override;

signals:
    void signalAppearedDevice(Autodetect::DeviceInfo device);
    void signalDisappearedDevice(Autodetect::DeviceInfo device);

private:
    std::shared_ptr<Autodetect::IWatcherFactory> factory_;
    std::shared_ptr<Autodetect::DeviceWatcher> watcher_;
};
