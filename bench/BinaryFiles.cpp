/*
 * Plans benchmark files as slices of one shared pool of random bytes and stores them through the
 * folder and binary callbacks. A planned file is only an offset and a size, so a gigabyte of files
 * needs no more memory than the pool. Offsets and pool size therefore depend on each other: every
 * slice must end inside the pool.
 */
#include "bench/BinaryFiles.h"

#include "bench/BenchCase.h"

#include "model/tree/FolderWrapper.h"
#include "pluginmanager/contract/INStream.h"
#include "pluginmanager/contract/NodeCallbacks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

namespace Bench {

std::vector<File> PlanFiles(int64_t total)
{
    std::vector<File> files;
    // Both loops round up to whole files, so the plan can exceed the total: 1 MiB gives one large
    // file of 16 MiB and two small ones of 256 KiB.
    const int64_t half = total / 2;
    for (int64_t stored = 0; stored < half; stored += LargeFile)
        files.push_back({ static_cast<int64_t>(files.size() % 7) * 4096, LargeFile });
    // The index runs on from the large files, and the offsets repeat after 61 files; the highest
    // is 60 * 65536 = 3,932,160.
    for (int64_t stored = 0; stored < total - half; stored += SmallFile)
        files.push_back({ static_cast<int64_t>(files.size() % 61) * 65536, SmallFile });
    return files;
}

std::vector<unsigned char> RandomPool()
{
    // This makes 80 MiB, more than the furthest slice needs: a large file starts at 6 * 4096 =
    // 24,576 at most. The fixed seed below gives the same bytes in every run.
    std::vector<unsigned char> pool(static_cast<size_t>(LargeFile + 64 * MiB));
    std::mt19937_64 generator(20261214);
    for (size_t i = 0; i + 8 <= pool.size(); i += 8) {
        const uint64_t word = generator();
        std::memcpy(pool.data() + i, &word, 8);
    }
    return pool;
}

int64_t TotalBytes(const std::vector<File>& files)
{
    int64_t total = 0;
    for (const File& file : files)
        total += file.size;
    return total;
}

void Report(const char* what, int64_t bytes, double seconds)
{
    std::printf("%-14s %8.1f MiB in %8.2f s: %8.2f MiB/s\n", what, static_cast<double>(bytes) / MiB, seconds,
        static_cast<double>(bytes) / MiB / seconds);
    std::fflush(stdout);
}

PluginManager::FolderCallbacks* FilesFolder(Model::DatabaseModel& database)
{
    auto root = database.GetRootNode();
    if (!root)
        root = database.CreateRootNode(QStringLiteral("Binary benchmark"));
    PluginManager::FolderCallbacks* folder = nullptr;
    root->GetCallbacks()->CreateFolder(root->GetCallbacks()->Node.UserData, u"Files", &folder);
    return folder;
}

double StoreThroughStreams(Model::DatabaseModel& database, PluginManager::FolderCallbacks& folder, const std::vector<File>& files,
    const std::vector<unsigned char>& pool, size_t firstIndex)
{
    // Kept across all files so that its memory is reused from one piece to the next.
    std::vector<unsigned char> piece;
    return SecondsOf([&] {
        for (size_t i = 0; i < files.size(); ++i) {
            const QString name = QStringLiteral("file%1.bin").arg(firstIndex + i);
            PluginManager::BinaryCallbacks* binary = nullptr;
            folder.CreateBinary(folder.Node.UserData, reinterpret_cast<const char16_t*>(name.utf16()), &binary);
            PluginManager::INStream* stream = binary->OpenStream(binary->Node.UserData, 2);
            // A 16 MiB file takes 64 writes; a file smaller than WritePiece takes one short write.
            for (int64_t done = 0; done < files[i].size; done += WritePiece) {
                const auto begin = pool.begin() + files[i].offset + done;
                piece.assign(begin, begin + std::min(WritePiece, files[i].size - done));
                stream->Write(piece);
            }
            stream->Close();
        }
        // Runs inside the timed part, after the last stream is closed, so the seconds include
        // ending the bulk write.
        database.Transactions().EndBulkWrite();
    });
}

} // namespace Bench
