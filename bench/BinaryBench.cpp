#include "bench/BenchCase.h"
#include "bench/Modes.h"

#include "model/DatabaseModel.h"
#include "model/detect/DetectorWrapper.h"
#include "model/tree/FolderWrapper.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/INStream.h"
#include "pluginmanager/contract/NodeCallbacks.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include <QByteArray>
#include <QSqlQuery>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace Bench {

namespace {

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
std::vector<File> PlanFiles(int64_t total)
{
    std::vector<File> files;
    const int64_t half = total / 2;
    for (int64_t stored = 0; stored < half; stored += LargeFile)
        files.push_back({ static_cast<int64_t>(files.size() % 7) * 4096, LargeFile });
    for (int64_t stored = 0; stored < total - half; stored += SmallFile)
        files.push_back({ static_cast<int64_t>(files.size() % 61) * 65536, SmallFile });
    return files;
}

// Bytes that no stage can shortcut.
std::vector<unsigned char> RandomPool(int64_t size)
{
    std::vector<unsigned char> pool(static_cast<size_t>(size));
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

double Rate(int64_t bytes, double seconds)
{
    return static_cast<double>(bytes) / MiB / seconds;
}

void Report(const char* what, int64_t bytes, double seconds)
{
    std::printf(
        "%-14s %8.1f MiB in %8.2f s: %8.2f MiB/s\n", what, static_cast<double>(bytes) / MiB, seconds, Rate(bytes, seconds));
    std::fflush(stdout);
}

// Through the folder and binary tables, exactly as a plug-in writes files into a case.
double StoreThroughStreams(Model::DatabaseModel& database, const std::vector<File>& files, const std::vector<unsigned char>& pool)
{
    auto root = database.GetRootNode();
    if (!root)
        root = database.CreateRootNode(QStringLiteral("Binary benchmark"));
    PluginManager::FolderCallbacks* folder = nullptr;
    root->GetCallbacks()->CreateFolder(root->GetCallbacks()->Node.UserData, u"Files", &folder);
    std::vector<unsigned char> piece;
    return SecondsOf([&] {
        for (size_t i = 0; i < files.size(); ++i) {
            const QString name = QStringLiteral("file%1.bin").arg(i);
            PluginManager::BinaryCallbacks* binary = nullptr;
            folder->CreateBinary(folder->Node.UserData, reinterpret_cast<const char16_t*>(name.utf16()), &binary);
            PluginManager::INStream* stream = binary->OpenStream(binary->Node.UserData, 2);
            for (int64_t done = 0; done < files[i].size; done += WritePiece) {
                const auto begin = pool.begin() + files[i].offset + done;
                piece.assign(begin, begin + std::min(WritePiece, files[i].size - done));
                stream->Write(piece);
            }
            stream->Close();
        }
    });
}

void PrepareBlobTable(Model::DatabaseModel& database)
{
    QSqlQuery create = database.GetQuery();
    if (!create.exec(QStringLiteral("CREATE TABLE BENCH_BLOBS (ID INTEGER NOT NULL, DATA BLOB SUB_TYPE 0)")))
        throw std::runtime_error("cannot create the blob table");
}

// The engine's own ceiling: each file as one plain blob, one prepared INSERT committed per file.
double StoreAsPlainBlobs(Model::DatabaseModel& database, const std::vector<File>& files, const std::vector<unsigned char>& pool)
{
    QSqlQuery insert = database.GetQuery();
    if (!insert.prepare(QStringLiteral("INSERT INTO BENCH_BLOBS (ID, DATA) VALUES (?, ?)")))
        throw std::runtime_error("cannot prepare the blob insert");
    return SecondsOf([&] {
        for (size_t i = 0; i < files.size(); ++i) {
            insert.bindValue(0, static_cast<int>(i));
            insert.bindValue(1,
                QByteArray::fromRawData(
                    reinterpret_cast<const char*>(pool.data() + files[i].offset), static_cast<int>(files[i].size)));
            if (!insert.exec())
                throw std::runtime_error("cannot insert a blob");
        }
    });
}

double HashWithMd5(const std::vector<File>& files, const std::vector<unsigned char>& pool)
{
    CryptoPP::byte digest[CryptoPP::Weak::MD5::DIGESTSIZE];
    return SecondsOf([&] {
        for (const File& file : files) {
            CryptoPP::Weak::MD5 md5;
            md5.Update(pool.data() + file.offset, static_cast<size_t>(file.size));
            md5.Final(digest);
        }
    });
}

} // namespace

// Stores 1 GiB of files, half in large and half in small ones, through the binary tables and streams as a
// plug-in does; then the same bytes as plain blobs with one prepared INSERT each into the same case file;
// then hashes them with MD5 alone.
int RunBinary()
{
    const std::vector<File> files = PlanFiles(TotalSize);
    const std::vector<unsigned char> pool = RandomPool(LargeFile + 64 * MiB);
    const int64_t bytes = TotalBytes(files);
    BenchCase benchCase;
    Model::DatabaseModel& database = benchCase.Database();
    Model::DetectorWrapper::Instance();

    std::printf("binary: %lld MiB as files of %lld MiB and of %lld KiB, written in pieces of %lld KiB\n",
        static_cast<long long>(bytes / MiB), static_cast<long long>(LargeFile / MiB), static_cast<long long>(SmallFile / 1024),
        static_cast<long long>(WritePiece / 1024));
    PrepareBlobTable(database);
    double streamSeconds = 0;
    double blobSeconds = 0;
    for (const int64_t size : { LargeFile, SmallFile }) {
        std::vector<File> set;
        for (const File& file : files)
            if (file.size == size)
                set.push_back(file);
        const int64_t setBytes = TotalBytes(set);
        const std::string label = std::to_string(size >= MiB ? size / MiB : size / 1024) + (size >= MiB ? " MiB" : " KiB");
        const double setStream = StoreThroughStreams(database, set, pool);
        Report(("  stream, " + label).c_str(), setBytes, setStream);
        const double setBlobs = StoreAsPlainBlobs(database, set, pool);
        Report(("  blobs, " + label).c_str(), setBytes, setBlobs);
        streamSeconds += setStream;
        blobSeconds += setBlobs;
    }
    Report("binary stream", bytes, streamSeconds);
    Report("plain blobs", bytes, blobSeconds);
    const double md5Seconds = HashWithMd5(files, pool);
    Report("MD5 alone", bytes, md5Seconds);

    std::printf("RESULT binary ratio=%.3f md5ratio=%.3f\n", blobSeconds / streamSeconds, md5Seconds / streamSeconds);
    return 0;
}

} // namespace Bench
