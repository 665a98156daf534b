#pragma once

namespace Utils {

// The home of the GPS helpers in the library's interface; it holds nothing.
class GPSUtils {
public:
    GPSUtils();
    virtual ~GPSUtils();
};

} // namespace Utils
