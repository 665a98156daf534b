#include "fuzz/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Made on construction, removed with everything in it on destruction.
class OwnedFolder {
public:
    OwnedFolder()
    {
        std::string pattern = (Parent() / "vkr-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make the scratch folder");
        path_ = pattern;
    }
    ~OwnedFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    OwnedFolder(const OwnedFolder&) = delete;
    OwnedFolder& operator=(const OwnedFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    // In memory where the system offers it: every input is written and read back, and on a disk the file system's
    // journal, not the reader, set the pace.
    static std::filesystem::path Parent()
    {
        std::error_code error;
        return std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    }

    std::string path_;
};

} // namespace

const std::string& ScratchFolder()
{
    static const OwnedFolder folder;
    return folder.Path();
}

std::string WriteScratchFile(const std::string& relative, const std::string& bytes)
{
    const auto path = std::filesystem::path(ScratchFolder()) / relative;
    std::filesystem::create_directories(path.parent_path());
    // Without a stream, whose buffer the address sanitizer would allocate and fill for every file.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = descriptor >= 0;
    for (size_t done = 0; written && done < bytes.size();) {
        const ssize_t count = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        written = count > 0;
        done += written ? static_cast<size_t>(count) : 0;
    }
    if (descriptor >= 0 && ::close(descriptor) != 0)
        written = false;
    if (!written)
        throw std::runtime_error("cannot write " + path.string());
    return path.string();
}
