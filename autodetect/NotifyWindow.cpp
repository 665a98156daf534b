/*
 * Runs one thread that waits on several event sources at once and passes their changes to the
 * sink. The constructor claims the process-wide slot, starts the thread and blocks until it
 * reports ready or failed. Run opens the sources that are configured, takes the mount table
 * baseline, signals ready and then loops in poll. Each wake-up is mapped to device changes and
 * dispatched on that thread. The destructor sets the closing flag and the stop event, then joins
 * the thread before freeing the slot.
 */
#include "autodetect/NotifyWindow.h"

#include "autodetect/DeviceChange.h"
#include "autodetect/MountedDeviceSet.h"
#include "autodetect/linux/FolderWatch.h"
#include "platform/sync/AutoHandle.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <libudev.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <stdexcept>
#include <unistd.h>

namespace Autodetect {

namespace {

    // Holds the one existing window; it is claimed by compare-and-exchange, so of two threads
    // constructing at once only one succeeds.
    std::atomic<NotifyWindow*> instance { nullptr };

    struct UdevDeleter {
        void operator()(udev* context) const { udev_unref(context); }
        void operator()(udev_monitor* monitor) const { udev_monitor_unref(monitor); }
        void operator()(udev_device* device) const { udev_device_unref(device); }
    };
    using UdevContext = std::unique_ptr<udev, UdevDeleter>;
    using UdevMonitor = std::unique_ptr<udev_monitor, UdevDeleter>;
    using UdevDevice = std::unique_ptr<udev_device, UdevDeleter>;

    // libudev answers null for an attribute or property the device lacks, and a std::string must
    // not be built from null.
    std::string Text(const char* value)
    {
        return value ? value : "";
    }

    DeviceEvent ToDeviceEvent(udev_device* device)
    {
        return DeviceEvent { Text(udev_device_get_action(device)), Text(udev_device_get_subsystem(device)),
            Text(udev_device_get_devtype(device)), Text(udev_device_get_devnode(device)), Text(udev_device_get_syspath(device)),
            Text(udev_device_get_property_value(device, "PRODUCT")), Text(udev_device_get_property_value(device, "INTERFACE")) };
    }

    // The whole file from its start; false when it cannot be read.
    bool ReadFromStart(int descriptor, std::string& text)
    {
        text.clear();
        // The descriptor stays open between readings and the last read left it at the end, so each
        // reading has to rewind first.
        if (::lseek(descriptor, 0, SEEK_SET) < 0)
            return false;
        char buffer[8192];
        for (;;) {
            const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
            if (count == 0)
                return true;
            if (count < 0) {
                if (errno == EINTR)
                    continue;
                // The text may hold part of the file at this point, so callers must not use it
                // after false.
                return false;
            }
            text.append(buffer, static_cast<size_t>(count));
        }
    }

    std::string ErrnoText(const std::string& what)
    {
        return what + ": " + std::strerror(errno);
    }

} // namespace

NotifyWindow::NotifyWindow(IDeviceChanged* sink, const EventSources& sources)
    : thread_(&NotifyWindow::ThreadFunction)
    , sink_(sink)
    , sources_(sources)
{
    TRACE_METHOD_SYNC("Autodetect::NotifyWindow::NotifyWindow");
    NotifyWindow* none = nullptr;
    if (!instance.compare_exchange_strong(none, this))
        throw std::runtime_error("Only one instance of the NotifyWindow can be created");
    try {
        thread_.Start(this);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the slot has to be freed here
        // or no later window could be created.
        instance = nullptr;
        throw;
    }
    // The thread signals exactly one of the two events: ready once it watches, failed when it cannot.
    pollfd events[2] = { { ready_.Get(), POLLIN, 0 }, { failed_.Get(), POLLIN, 0 } };
    while (::poll(events, 2, -1) < 0 && errno == EINTR) { }
    if ((events[0].revents & POLLIN) == 0) {
        // The thread works on this object's members, so it must have ended before the exception
        // destroys them. Stopping it also covers a poll that failed while the thread was still
        // running.
        closing_ = true;
        stop_.Set();
        thread_.Wait(Platform::Infinite);
        instance = nullptr;
        std::lock_guard<std::mutex> lock(failureMutex_);
        throw std::runtime_error("Cannot watch device changes (" + failure_ + ")");
    }
}

NotifyWindow::~NotifyWindow()
{
    TRACE_METHOD_SYNC("Autodetect::NotifyWindow::~NotifyWindow");
    // The flag is set before the event, so that the thread, once woken by the event, sees it and
    // returns without dispatching anything more.
    closing_ = true;
    stop_.Set();
    thread_.Wait(Platform::Infinite);
    instance = nullptr;
}

void NotifyWindow::ThreadFunction(void* argument)
{
    auto* window = static_cast<NotifyWindow*>(argument);
    // The constructor waits for ready or failed: whatever ends the thread must answer it.
    try {
        window->Run();
    } catch (const std::exception& error) {
        window->Fail(error.what());
    } catch (...) {
        window->Fail("unknown error");
    }
}

void NotifyWindow::Fail(const std::string& reason)
{
    Tracer::PrintErrorSync("ERROR: Cannot watch device changes (%s)", reason.c_str());
    {
        std::lock_guard<std::mutex> lock(failureMutex_);
        // Stored before failed_ is signalled, because the constructor reads the reason after that
        // signal.
        failure_ = reason;
    }
    failed_.Set();
}

void NotifyWindow::Run()
{
    // The monitor is declared after the context and is therefore released before it.
    UdevContext context;
    UdevMonitor monitor;
    if (sources_.deviceMonitor) {
        context.reset(udev_new());
        const char* source = ChooseMonitorSource(sources_.udevControl);
        if (context)
            monitor.reset(udev_monitor_new_from_netlink(context.get(), source));
        // The filters are added before receiving is enabled, so no unfiltered event gets queued.
        // Block devices pass with any device type, USB devices only as interfaces.
        if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "block", nullptr) < 0
            || udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "usb", "usb_interface") < 0
            || udev_monitor_enable_receiving(monitor.get()) < 0)
            return Fail(std::string("no device monitor on the ") + source + " source");
        Tracer::PrintLevel1Sync("Device monitor listens to %s events", source);
    }

    AutoHandle mountTable(AutoHandle::InvalidHandle, AutoHandle::Unchecked {});
    MountedDeviceSet mountedDevices;
    if (!sources_.mountTable.empty()) {
        mountTable.Reset(::open(sources_.mountTable.c_str(), O_RDONLY | O_CLOEXEC));
        std::string text;
        if (mountTable.Get() == AutoHandle::InvalidHandle || !ReadFromStart(mountTable.Get(), text))
            return Fail(ErrnoText("cannot read " + sources_.mountTable));
        // The first reading only sets the baseline and its result is dropped: devices mounted
        // before the start are not reported as arrivals from here.
        mountedDevices.Update(text);
    }

    // Simulated devices are a convenience: without their folder the real devices are still watched.
    std::unique_ptr<FolderWatch> simulatedDevices;
    if (!sources_.simulatedDevices.empty()) {
        try {
            simulatedDevices = std::make_unique<FolderWatch>(sources_.simulatedDevices);
        } catch (const std::exception& error) {
            Tracer::PrintErrorSync("ERROR: No simulated devices (%s)", error.what());
        }
    }

    // Signalled only when the sources are open and the baseline is taken, so a change made after
    // the constructor returns is not missed.
    ready_.Set();
    // A source that is not in use has descriptor -1, which poll ignores, so the indexes below stay
    // the same whatever is configured. The kernel announces a changed mount table as POLLPRI with
    // POLLERR, not as POLLIN.
    pollfd watched[4] = { { stop_.Get(), POLLIN, 0 }, { monitor ? udev_monitor_get_fd(monitor.get()) : -1, POLLIN, 0 },
        { mountTable.Get(), POLLPRI, 0 }, { simulatedDevices ? simulatedDevices->Descriptor() : -1, POLLIN, 0 } };
    for (;;) {
        if (::poll(watched, 4, -1) < 0) {
            if (errno == EINTR)
                continue;
            Tracer::PrintErrorSync("ERROR: Waiting for device changes failed (%s)", std::strerror(errno));
            return;
        }
        // Tested before the sources, so a stop takes precedence over changes that became ready in
        // the same wake-up.
        if (closing_)
            return;
        if (watched[1].revents & (POLLIN | POLLERR)) { // a receive also clears an overflow
            const UdevDevice device(udev_monitor_receive_device(monitor.get()));
            // One event is taken per wake-up; if more are queued, the descriptor stays readable
            // and the next poll returns at once. An event that maps to no change is dropped.
            if (device)
                if (const auto change = MapDeviceEvent(ToDeviceEvent(device.get())))
                    DispatchDeviceChange(*change, *sink_);
        }
        if (watched[2].revents & (POLLPRI | POLLERR)) {
            std::string text;
            if (!ReadFromStart(mountTable.Get(), text)) {
                Tracer::PrintErrorSync("ERROR: Cannot read %s (%s)", sources_.mountTable.c_str(), std::strerror(errno));
                // The stored set is untouched, so the next successful reading yields everything
                // that changed since the last good one.
                continue;
            }
            for (const DeviceChange& change : MapMountChanges(mountedDevices.Update(text)))
                DispatchDeviceChange(change, *sink_);
        }
        if (watched[3].revents & POLLIN) {
            for (const DeviceChange& change : MapSimulatedDeviceChanges(simulatedDevices->ReadChanges()))
                DispatchDeviceChange(change, *sink_);
        }
    }
}

} // namespace Autodetect
