#include "fuzz/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

std::string MakeScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vkr-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make the scratch folder");
    return pattern;
}

} // namespace

const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        std::string made = MakeScratchFolder();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return made;
    }();
    return folder;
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
