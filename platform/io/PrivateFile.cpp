#include "platform/io/PrivateFile.h"

#include "platform/tracing/Tracer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace Platform {

bool SetPrivateMode(int descriptor, const std::string& path)
{
    if (::fchmod(descriptor, PrivateFileMode) == 0)
        return true;
    Tracer::PrintError("The file's mode was not set to 0600 (%s): %s", std::strerror(errno), path.c_str());
    return false;
}

namespace {

    // The descriptor; setMode runs for a regular file.
    template <typename SetMode> int OpenPrivate(const std::string& path, int flags, SetMode setMode)
    {
        const int descriptor = ::open(path.c_str(), flags | O_CREAT | O_CLOEXEC, PrivateFileMode);
        struct stat status { };
        // A device or pipe named as the target keeps its mode: it is no file of the program's.
        if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
            setMode(descriptor);
        return descriptor;
    }

} // namespace

int OpenPrivateFile(const std::string& path, int flags)
{
    return OpenPrivate(path, flags, [&path](int descriptor) { SetPrivateMode(descriptor, path); });
}

int OpenPrivateLogFile(const std::string& path, int flags)
{
    return OpenPrivate(path, flags, [](int descriptor) { ::fchmod(descriptor, PrivateFileMode); });
}

} // namespace Platform
