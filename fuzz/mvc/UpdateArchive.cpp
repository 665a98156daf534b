// The downloaded update archive: its digest and signature checked (a signature of the input's first 64 bytes over
// the rest), then unpacked as if the check had passed. Whatever the archive, nothing lands outside the new folder,
// and no link in it leads out.
#include "mvc/update/UpdateArchive.h"
#include "fuzz/support/ScratchFolder.h"
#include "mvc/update/UpdateChecks.h"

#include <QByteArray>
#include <QString>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool StaysInside(const fs::path& folder)
{
    const fs::path root = fs::canonical(folder);
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::recursive_directory_iterator();
         entry.increment(error)) {
        if (!entry->is_symlink())
            continue;
        const fs::path target = fs::weakly_canonical(entry->path(), error);
        if (error)
            return false;
        const auto relative = target.lexically_relative(root);
        if (relative.empty() || *relative.begin() == "..")
            return false;
    }
    return !error;
}

// An archive may leave folders that their owner cannot write; they go all the same.
void RemoveTree(const fs::path& folder)
{
    std::error_code error;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, error);
    for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::recursive_directory_iterator();
         entry.increment(error)) {
        if (entry->is_directory() && !entry->is_symlink())
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(folder, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QByteArray archive = QByteArray::fromStdString(bytes.size() > 64 ? bytes.substr(64) : std::string());
    UpdateArchiveMd5(archive);
    VerifyUpdateSignature(archive, QByteArray::fromStdString(bytes.substr(0, 64)), std::vector<uint8_t>(32, 7));

    const fs::path archivePath = WriteScratchFile("update.bin", bytes);
    const fs::path folder = fs::path(ScratchFolder()) / "updates_1";
    fs::create_directory(folder);
    ExtractUpdateArchive(
        QString::fromStdString(archivePath.string()), QString::fromStdString(folder.string()), [] { return false; });
    const bool inside = StaysInside(folder);
    // Only the archive and the folder: nothing written beside them.
    size_t scratchEntries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(ScratchFolder()))
        ++scratchEntries;
    RemoveTree(folder);
    if (!inside || scratchEntries != 2)
        __builtin_trap();
    return 0;
}
