/*
 * Owns the device watcher for the life of the program's detection and re-emits its reports as Qt
 * signals. The watcher is created by Initialize; before that, Pause and Resume do nothing.
 */
#include "autodetect/DeviceManager.h"

#include "autodetect/DeviceWatcher.h"
#include "autodetect/SystemWatcherFactory.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

DeviceManager::DeviceManager(std::shared_ptr<Autodetect::IWatcherFactory> factory)
    : QObject(nullptr)
    , factory_(factory ? std::move(factory) : std::make_shared<Autodetect::SystemWatcherFactory>())
{
    // The signals cross threads queued, which needs the record's type known by name.
    qRegisterMetaType<Autodetect::DeviceInfo>("Autodetect::DeviceInfo");
}

DeviceManager::~DeviceManager()
{
    TRACE_METHOD("DeviceManager::~DeviceManager");
    if (watcher_) {
        // The watcher holds a plain pointer to this object as its observer, so it is stopped while
        // the object is still whole.
        watcher_->Stop();
        watcher_.reset();
    }
}

void DeviceManager::Initialize()
{
    TRACE_METHOD("DeviceManager::Initialize");
    if (watcher_) {
        // A second watcher would compete with the first for the one event thread.
        Tracer::PrintLevel1("Device manager is already initialized");
        return;
    }
    watcher_ = std::make_shared<Autodetect::DeviceWatcher>(this, factory_);
    watcher_->Start();
}

void DeviceManager::Pause()
{
    TRACE_METHOD("DeviceManager::Pause");
    // The watcher is stopped but kept, because it remembers the known devices; the scan after
    // Resume is compared with them to report what went meanwhile.
    if (watcher_)
        watcher_->Stop();
}

void DeviceManager::Resume()
{
    TRACE_METHOD("DeviceManager::Resume");
    if (watcher_)
        watcher_->Start();
}

void DeviceManager::AppearedDevice(const Autodetect::DeviceInfo& device)
{
    emit signalAppearedDevice(device);
}

void DeviceManager::DisappearedDevice(const Autodetect::DeviceInfo& device)
{
    emit signalDisappearedDevice(device);
}
