#include "fuzz/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// Made on construction, removed with everything in it on destruction.
class OwnedFolder {
public:
    OwnedFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vkr-fuzz-XXXXXX").string();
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
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path.string());
    return path.string();
}
