#pragma once

#include "model/DatabaseModel.h"
#include "pluginmanager/contract/NodeCallbacks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Bench {

constexpr int64_t MiB = 1024 * 1024;
constexpr int64_t LargeFile = 16 * MiB;
constexpr int64_t SmallFile = 256 * 1024;
// How much a plug-in hands over per Write.
constexpr int64_t WritePiece = 256 * 1024;
constexpr int64_t TotalSize = 1024 * MiB;

// One file to store: where its bytes start in the shared pool, and how many there are.
struct File {
    int64_t offset;
    int64_t size;
};

// Half of the bytes in large files, half in small ones, each starting somewhere else in the pool.
std::vector<File> PlanFiles(int64_t total);
// Bytes that no stage can shortcut, enough for every planned file.
std::vector<unsigned char> RandomPool();
int64_t TotalBytes(const std::vector<File>& files);
// Prints the amount, the time and the rate of one measurement.
void Report(const char* what, int64_t bytes, double seconds);
// A new folder of the case's evidence tree for the files, under the root, which is made when missing.
PluginManager::FolderCallbacks* FilesFolder(Model::DatabaseModel& database);
// Seconds taken to store the files through the folder and binary tables, exactly as a plug-in writes
// files into a case; the files are named by their index, counted from firstIndex.
double StoreThroughStreams(Model::DatabaseModel& database, PluginManager::FolderCallbacks& folder, const std::vector<File>& files,
    const std::vector<unsigned char>& pool, size_t firstIndex);

} // namespace Bench
