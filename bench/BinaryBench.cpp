#include "bench/BenchCase.h"
#include "bench/BinaryFiles.h"
#include "bench/Modes.h"

#include "model/DatabaseModel.h"
#include "model/JoinedBulkWrite.h"
#include "model/detect/DetectorWrapper.h"
#include "pluginmanager/LoaderWrapper.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/md5.h>

#include <QByteArray>
#include <QSqlQuery>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace Bench {

namespace {

void PrepareBlobTable(Model::DatabaseModel& database)
{
    QSqlQuery create = database.GetQuery();
    if (!create.exec(QStringLiteral("CREATE TABLE BENCH_BLOBS (ID INTEGER NOT NULL, DATA BLOB SUB_TYPE 0)")))
        throw std::runtime_error("cannot create the blob table");
}

// The engine's own ceiling: each file as one plain blob, one prepared INSERT each, committed in file
// groups exactly as stored files are.
double StoreAsPlainBlobs(Model::DatabaseModel& database, const std::vector<File>& files, const std::vector<unsigned char>& pool)
{
    const QString statement = QStringLiteral("INSERT INTO BENCH_BLOBS (ID, DATA) VALUES (?, ?)");
    return SecondsOf([&] {
        for (size_t i = 0; i < files.size(); ++i) {
            const uint64_t group = database.BeginFileWrite();
            {
                Model::JoinedBulkWrite joined(database, group);
                QSqlQuery insert = database.PrepareStatement(statement, "Bench::StoreAsPlainBlobs");
                insert.bindValue(0, static_cast<int>(i));
                insert.bindValue(1,
                    QByteArray::fromRawData(
                        reinterpret_cast<const char*>(pool.data() + files[i].offset), static_cast<int>(files[i].size)));
                if (!insert.exec())
                    throw std::runtime_error("cannot insert a blob");
            }
            database.EndFileWrite(group, files[i].size);
        }
        database.EndBulkWrite();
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
    const std::vector<unsigned char> pool = RandomPool();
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
