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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace Bench {

namespace {

    // Each set of files is stored in this many rounds, a round through the streams followed by the same
    // round as plain blobs, so that both meet the same disk: on a shared machine the time of one forced
    // page write was seen to change fivefold from one minute to the next.
    constexpr size_t Rounds = 8;

    // Seconds and pages written of the stores of one kind.
    struct Stores {
        double seconds = 0;
        int64_t pages = 0;
    };

    void PrepareBlobTable(Model::DatabaseModel& database)
    {
        QSqlQuery create = database.GetQuery();
        if (!create.exec(QStringLiteral("CREATE TABLE BENCH_BLOBS (ID INTEGER NOT NULL, DATA BLOB SUB_TYPE 0)")))
            throw std::runtime_error("cannot create the blob table");
    }

    // The engine's own ceiling: each file as one plain blob, one prepared INSERT each, committed in file
    // groups exactly as stored files are.
    double StoreAsPlainBlobs(
        Model::DatabaseModel& database, const std::vector<File>& files, const std::vector<unsigned char>& pool, size_t firstIndex)
    {
        const QString statement = QStringLiteral("INSERT INTO BENCH_BLOBS (ID, DATA) VALUES (?, ?)");
        return SecondsOf([&] {
            for (size_t i = 0; i < files.size(); ++i) {
                const uint64_t group = database.Transactions().BeginFileWrite();
                {
                    Model::JoinedBulkWrite joined(database, group);
                    QSqlQuery insert = database.PrepareStatement(statement, "Bench::StoreAsPlainBlobs");
                    insert.bindValue(0, static_cast<int>(firstIndex + i));
                    insert.bindValue(1,
                        QByteArray::fromRawData(
                            reinterpret_cast<const char*>(pool.data() + files[i].offset), static_cast<int>(files[i].size)));
                    if (!insert.exec())
                        throw std::runtime_error("cannot insert a blob");
                }
                database.Transactions().EndFileWrite(group, files[i].size);
            }
            database.Transactions().EndBulkWrite();
        });
    }

    // Pages the engine has written to the case file so far, for every attachment and its own threads: a
    // figure that, unlike time, does not depend on how busy the disk is.
    int64_t PagesWritten(Model::DatabaseModel& database)
    {
        QSqlQuery query = database.GetQuery();
        if (!query.exec(QStringLiteral("SELECT MON$PAGE_WRITES FROM MON$IO_STATS WHERE MON$STAT_GROUP = 0")) || !query.next())
            throw std::runtime_error("cannot read the engine's page writes");
        return query.value(0).toLongLong();
    }

    // Runs one round of stores and adds its time and the pages it wrote.
    template <typename Store> void Measure(Model::DatabaseModel& database, Stores& stores, Store&& store)
    {
        const int64_t pagesBefore = PagesWritten(database);
        stores.seconds += store();
        stores.pages += PagesWritten(database) - pagesBefore;
    }

    void ReportPages(const char* what, int64_t bytes, int64_t pages)
    {
        std::printf("%-14s %8lld pages written: %6.1f per MiB\n", what, static_cast<long long>(pages),
            static_cast<double>(pages) / (static_cast<double>(bytes) / MiB));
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
// plug-in does, and the same bytes as plain blobs with one prepared INSERT each into the same case file,
// in alternating rounds; then hashes them with MD5 alone.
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
    PluginManager::FolderCallbacks& folder = *FilesFolder(database);
    Stores streams;
    Stores blobs;
    size_t stored = 0;
    for (const int64_t size : { LargeFile, SmallFile }) {
        std::vector<File> set;
        for (const File& file : files)
            if (file.size == size)
                set.push_back(file);
        const int64_t setBytes = TotalBytes(set);
        const std::string label = std::to_string(size >= MiB ? size / MiB : size / 1024) + (size >= MiB ? " MiB" : " KiB");
        Stores setStreams;
        Stores setBlobs;
        const size_t perRound = (set.size() + Rounds - 1) / Rounds;
        for (size_t first = 0; first < set.size(); first += perRound) {
            const auto begin = set.begin() + static_cast<std::ptrdiff_t>(first);
            const std::vector<File> round(begin, begin + static_cast<std::ptrdiff_t>(std::min(perRound, set.size() - first)));
            Measure(database, setStreams, [&] { return StoreThroughStreams(database, folder, round, pool, stored); });
            Measure(database, setBlobs, [&] { return StoreAsPlainBlobs(database, round, pool, stored); });
            stored += round.size();
        }
        Report(("  stream, " + label).c_str(), setBytes, setStreams.seconds);
        ReportPages(("  stream, " + label).c_str(), setBytes, setStreams.pages);
        Report(("  blobs, " + label).c_str(), setBytes, setBlobs.seconds);
        ReportPages(("  blobs, " + label).c_str(), setBytes, setBlobs.pages);
        streams.seconds += setStreams.seconds;
        streams.pages += setStreams.pages;
        blobs.seconds += setBlobs.seconds;
        blobs.pages += setBlobs.pages;
    }
    Report("binary stream", bytes, streams.seconds);
    Report("plain blobs", bytes, blobs.seconds);
    const double md5Seconds = HashWithMd5(files, pool);
    Report("MD5 alone", bytes, md5Seconds);

    // writeratio: the plain blobs' pages written over the streams', the share of the streams' forced
    // writes that storing the bytes alone needs.
    std::printf("RESULT binary ratio=%.3f md5ratio=%.3f writeratio=%.3f\n", blobs.seconds / streams.seconds,
        md5Seconds / streams.seconds, static_cast<double>(blobs.pages) / static_cast<double>(streams.pages));
    return 0;
}

} // namespace Bench
