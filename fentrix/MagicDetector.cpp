/*
 * Keeps one libmagic cookie for the process and answers MIME queries with it. The counting and
 * query calls take the mutex; EnsureOpen and CloseCookie rely on it being held.
 */
#include "fentrix/MagicDetector.h"

#include <magic.h>

namespace Fentrix {

MagicDetector& MagicDetector::Instance()
{
    static MagicDetector detector;
    return detector;
}

void MagicDetector::AddUser()
{
    std::lock_guard<std::mutex> guard(mutex_);
    ++users_;
    EnsureOpen();
}

void MagicDetector::RemoveUser()
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (users_ > 0 && --users_ == 0)
        CloseCookie();
}

std::string MagicDetector::MimeType(const unsigned char* data, size_t size)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (!EnsureOpen())
        return std::string();
    // The text belongs to the cookie, so it is copied while the lock is still held.
    const char* type = magic_buffer(cookie_, data, size);
    return type ? std::string(type) : std::string();
}

bool MagicDetector::EnsureOpen()
{
    if (cookie_)
        return true;
    // Compressed files are not looked into: what matters is the file as stored.
    cookie_ = magic_open(MAGIC_MIME_TYPE | MAGIC_ERROR);
    // A cookie without a database is dropped, so the next call tries again.
    if (cookie_ && magic_load(cookie_, nullptr) != 0)
        CloseCookie();
    return cookie_ != nullptr;
}

void MagicDetector::CloseCookie()
{
    if (cookie_)
        magic_close(cookie_);
    cookie_ = nullptr;
}

} // namespace Fentrix
