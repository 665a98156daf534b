/*
 * Stands in for a real collector in tests: reports are appended under one mutex, and the getters
 * return copies taken under the same mutex, so a test can look at a stable snapshot while other
 * threads still report.
 */
#pragma once

#include "autodetect/ICollector.h"

#include <mutex>
#include <string>
#include <vector>

// A collector that keeps every report in order, from any thread.
class RecordingCollector : public Autodetect::ICollector {
public:
    void Found(const Autodetect::DeviceInfo& device) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        found_.push_back(device);
    }
    void Lost(const std::u16string& path) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        lost_.push_back(path);
    }

    std::vector<Autodetect::DeviceInfo> FoundDevices() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return found_;
    }
    std::vector<std::u16string> LostPaths() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lost_;
    }

private:
    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    std::vector<Autodetect::DeviceInfo> found_;
    std::vector<std::u16string> lost_;
};
