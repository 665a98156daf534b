#include "platform/gps/GarminDevice.h"

#include "platform/io/PathJoin.h"
#include "platform/text/Utf16.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Utils {

namespace {

    // Opened for reading and closed at once; a folder of that name is no description file.
    bool IsReadableFile(const std::string& path)
    {
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        struct stat status { };
        const bool isFile = ::fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode);
        ::close(descriptor);
        return isFile;
    }

} // namespace

bool IsGarminDevice(const std::u16string& deviceName, const std::u16string& driveRoot)
{
    if (deviceName.find(u"Garmin") == std::u16string::npos)
        return false;
    const std::string garminFolder = Platform::JoinPath(Platform::Utf16ToUtf8(driveRoot), "Garmin");
    return IsReadableFile(Platform::JoinPath(garminFolder, "GarminDevice.xml"));
}

} // namespace Utils
