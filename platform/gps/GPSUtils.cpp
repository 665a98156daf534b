/*
 * Defines the defaulted constructor and virtual destructor of a class without state.
 */
#include "platform/gps/GPSUtils.h"

namespace Utils {

GPSUtils::GPSUtils() = default;

GPSUtils::~GPSUtils() = default;

} // namespace Utils
