#pragma once

#include "autodetect/disk/RemovableDeviceInfo.h"
#include "tests/autodetect/SysfsFixture.h"
#include "tests/support/TempFolder.h"

#include <QMutex>
#include <QString>

#include <chrono>
#include <string>
#include <vector>

// What the KRBOX controller's wait for a flash drive lists from now on instead of the machine's disks, a pass each
// pause; the machine's listing again once this goes. Listings run on the wait's own thread.
class ScriptedDrives {
public:
    explicit ScriptedDrives(std::chrono::milliseconds pause = std::chrono::milliseconds(20));
    ~ScriptedDrives();
    ScriptedDrives(const ScriptedDrives&) = delete;
    ScriptedDrives& operator=(const ScriptedDrives&) = delete;

    // A listed disk of that media type, its volume mounted there (not mounted when empty).
    static Disk::Types::RemovableDeviceInfo Listed(uint32_t mediaType, const QString& mountPoint);

    // What every listing reports from now on.
    void Report(std::vector<Disk::Types::RemovableDeviceInfo> disks);
    // The next listings throw std::runtime_error with the text, that many of them.
    void Fail(int times, const std::string& text);
    int Listings() const;

private:
    TempFolder folder_;
    // No disks of its own: every listed disk comes from the script.
    SysfsFixture empty_ { folder_.Path().toStdString() };
    mutable QMutex lock_;
    std::vector<Disk::Types::RemovableDeviceInfo> disks_;
    int failures_ = 0;
    std::string failure_;
    int listings_ = 0;
};
