#pragma once

#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Sets the process's umask for its lifetime and puts the one before back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask)
        : previous_(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

// Umasks that take nothing, the others' writing (the usual one), and everything but the user's reading.
constexpr mode_t TestedUmasks[] = { 0, 022, 0277 };

// The permission bits of what the path names itself (a link is not followed); -1 when there is nothing.
inline int PermissionsOf(const std::string& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}
