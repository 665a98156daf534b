/*
 * Provides a fake observer, fake enumerators and a factory for tests of a device watcher, with one
 * shared Journal that shows the order of events across them. A test sets the members of
 * FakeWatcherFactory first, because the enumerators are built from the values found at that
 * moment. The fakes hold the Journal by reference, so it must outlive them and the watcher that
 * owns them. Of the fake enumerators only the USB one reports devices; for the others the factory
 * keeps the pointers it was given, so that a test can use them itself.
 */
#pragma once

#include "autodetect/IDeviceWatcherObserver.h"
#include "autodetect/IWatcherFactory.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// One ordered record of what the fakes were told, shared by all of them.
class Journal {
public:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.push_back(entry);
    }
    // Returns a copy made under the lock, so a test can walk through it while other threads go on
    // adding.
    std::vector<std::string> Entries() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.clear();
    }

private:
    // Mutable so that the const Entries can lock it too.
    mutable std::mutex mutex_;
    std::vector<std::string> entries_;
};

std::string Narrow(const std::u16string& text);

class RecordingObserver : public Autodetect::IDeviceWatcherObserver {
public:
    explicit RecordingObserver(Journal& journal)
        : journal_(journal)
    {
    }
    // Only the path is recorded, as in "appeared /DEV/SDB1"; the name and the plug-in do not show
    // in the journal.
    void AppearedDevice(const Autodetect::DeviceInfo& device) override { journal_.Add("appeared " + Narrow(device.GetPath())); }
    void DisappearedDevice(const Autodetect::DeviceInfo& device) override
    {
        journal_.Add("disappeared " + Narrow(device.GetPath()));
    }

private:
    Journal& journal_;
};

// Reports its present devices at every scan and every interface arrival, as the real one lists them.
class FakeUsbEnumerator : public Autodetect::IUsbInterfaceEnumerator {
public:
    FakeUsbEnumerator(Autodetect::ICollector& collector, Journal& journal, std::vector<Autodetect::DeviceInfo> present)
        : collector_(collector)
        , journal_(journal)
        , present_(std::move(present))
    {
    }
    // Written when the last shared pointer goes, which lets a test see when the enumerator was
    // released in relation to other events.
    ~FakeUsbEnumerator() override { journal_.Add("usb released"); }
    void Collect(const Autodetect::DeviceInfo&) override
    {
        journal_.Add("usb scan");
        ReportPresent();
    }
    // The class does not filter anything: all present devices are reported whatever its value. The
    // vendor is written in decimal, so 0x0781 appears as "usb arrival 1921".
    void OnInterfaceArrival(const Autodetect::UsbInterfaceClass& interfaceClass) override
    {
        journal_.Add("usb arrival " + std::to_string(interfaceClass.vendorId));
        ReportPresent();
    }
    // The same answer for all arguments, easy to recognise where a test expects a path that came
    // from this lookup.
    std::u16string GetDevicePath(const std::u16string&, const std::u16string&) override { return u"LOOKUP"; }

private:
    // Repeats the same devices at each call, so whoever collects them has to cope with duplicates.
    void ReportPresent()
    {
        for (const auto& device : present_)
            collector_.Found(device);
    }

    Autodetect::ICollector& collector_;
    Journal& journal_;
    // A copy of the factory's list; changing that list later does not reach an enumerator that has
    // been built.
    std::vector<Autodetect::DeviceInfo> present_;
};

class FakeVolumeEnumerator : public Autodetect::IVolumeEnumerator {
public:
    explicit FakeVolumeEnumerator(Journal& journal)
        : journal_(journal)
    {
    }
    ~FakeVolumeEnumerator() override { journal_.Add("volume released"); }
    void Collect(const Autodetect::DeviceInfo&) override { journal_.Add("volume scan"); }
    void VolumeArrival(const std::u16string& volume) override { journal_.Add("volume arrival " + Narrow(volume)); }
    void VolumeRemoved(const std::u16string& volume) override { journal_.Add("volume removed " + Narrow(volume)); }

private:
    Journal& journal_;
};

// Finds nothing and leaves no journal entry.
class FakeMobileEnumerator : public Autodetect::IEnumerator {
public:
    void Collect(const Autodetect::DeviceInfo&) override { }
};

// Builds the fakes above; the event thread watches nothing but its stop event.
class FakeWatcherFactory : public Autodetect::IWatcherFactory {
public:
    explicit FakeWatcherFactory(Journal& journal)
        : journal_(journal)
    {
    }

    Autodetect::EventSources GetEventSources() const override { return Autodetect::EventSources::None(); }
    std::shared_ptr<Autodetect::IUsbInterfaceEnumerator> CreateUsbEnumerator(
        Autodetect::ICollector& collector, Autodetect::NotifyWindow&) override
    {
        // Written before the failure check, so a failed creation leaves "usb created" without a
        // matching "usb released".
        journal_.Add("usb created");
        if (failUsb)
            throw std::runtime_error("Can not register device notify");
        return std::make_shared<FakeUsbEnumerator>(collector, journal_, presentUsbDevices);
    }
    std::shared_ptr<Autodetect::IVolumeEnumerator> CreateVolumeEnumerator(Autodetect::ICollector& collector) override
    {
        volumeCollector = &collector;
        return std::make_shared<FakeVolumeEnumerator>(journal_);
    }
    std::shared_ptr<Autodetect::IEnumerator> CreateMobileEnumerator(
        Autodetect::ICollector&, Autodetect::IDevicePathEnumerator* lookup) override
    {
        // Stored before the failure check, so it is set even when the creation throws.
        mobileLookup = lookup;
        if (failMobile)
            throw std::runtime_error("CoCreateInstance failed");
        return std::make_shared<FakeMobileEnumerator>();
    }
    std::shared_ptr<Autodetect::Connection::SimulatedDeviceEnumerator> CreateSimulatedDeviceEnumerator(
        Autodetect::ICollector& collector) override
    {
        // Without a folder the caller gets a null pointer and has to do without this enumerator.
        if (simulatedDevicesFolder.empty())
            return nullptr;
        return std::make_shared<Autodetect::Connection::SimulatedDeviceEnumerator>(&collector, simulatedDevicesFolder);
    }

    std::vector<Autodetect::DeviceInfo> presentUsbDevices;
    bool failUsb = false;
    bool failMobile = false;
    // Where the start-up scan looks for scenario files; none when empty.
    std::string simulatedDevicesFolder;
    // What the watcher handed over, for tests that report as a volume worker would.
    Autodetect::ICollector* volumeCollector = nullptr;
    // A bare pointer that does not keep the lookup alive; use it only while its owner exists.
    Autodetect::IDevicePathEnumerator* mobileLookup = nullptr;

private:
    Journal& journal_;
};

Autodetect::DeviceInfo MakeDevice(const std::u16string& path, int32_t pluginId = 37, const std::u16string& name = u"Device");
