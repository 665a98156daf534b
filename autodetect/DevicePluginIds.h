#pragma once

#include <cstdint>

// The plug-in identifiers that detection writes into a device record.
namespace Autodetect::DevicePluginId {

constexpr int32_t SimCardReader = 3;
constexpr int32_t WindowsMobile = 20;
constexpr int32_t GarminGps = 28;
constexpr int32_t IPhoneUsb = 37;

} // namespace Autodetect::DevicePluginId
