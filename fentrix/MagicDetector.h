#pragma once

#include <cstddef>
#include <mutex>
#include <string>

struct magic_set;

namespace Fentrix {

// libmagic's MIME-type detection, shared by every caller of the library. A cookie is not safe to use
// from two threads at once, so calls are serialised.
class MagicDetector {
public:
    static MagicDetector& Instance();

    // Users are counted; the database stays loaded until the last one leaves.
    void AddUser();
    void RemoveUser();
    // The MIME type of the bytes ("image/png"); empty when libmagic cannot tell. Loads the database
    // on first use even without a user.
    std::string MimeType(const unsigned char* data, size_t size);

private:
    MagicDetector() = default;
    bool EnsureOpen();
    void CloseCookie();

    std::mutex mutex_;
    magic_set* cookie_ = nullptr;
    int users_ = 0;
};

} // namespace Fentrix
