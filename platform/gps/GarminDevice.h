#pragma once

#include <string>

namespace Utils {

// A removable drive is a Garmin unit when its name contains "Garmin" (exact case) and it holds the
// unit's description file Garmin/GarminDevice.xml, readable, under its root.
bool IsGarminDevice(const std::u16string& deviceName, const std::u16string& driveRoot);

} // namespace Utils
