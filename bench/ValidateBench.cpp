#include "bench/BenchCase.h"
#include "bench/BinaryFiles.h"
#include "bench/Modes.h"

#include "model/DatabaseModel.h"
#include "model/JoinedBulkRead.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/detect/DetectorWrapper.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QByteArray>
#include <QSqlQuery>

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <vector>

// Writes a case of files as the binary mode does, seals and validates it, then reads the same stored bytes
// with one plain statement per file and computes their signatures alone, for comparison. One untimed
// reading pass goes first, so that neither measurement pays alone for the first read after writing.
namespace Bench {

namespace {

    constexpr int HashBufferSize = 1024;

    double Validate(Model::DatabaseModel& database)
    {
        std::atomic_bool ok(true);
        std::atomic_bool cancel(false);
        const double seconds = SecondsOf([&] {
            // In one read, as the validator runs its stages.
            const Model::JoinedBulkRead read(database);
            database.ValidateGlobalHash(&ok, &cancel);
            database.ValidateBinaries(&ok, &cancel);
            database.ValidateTables(&ok, &cancel);
        });
        if (!ok)
            throw std::runtime_error("the sealed case did not validate");
        return seconds;
    }

    // Each file's chunks in order through a plain statement, deciphered and fed to the loader's signature.
    double SignStoredFiles(Model::DatabaseModel& database)
    {
        LoaderWrapper& loader = *Loader::Instance();
        std::vector<int> binaries;
        QSqlQuery list = database.GetQuery();
        if (!list.exec(QStringLiteral("SELECT ID FROM BINARIES ORDER BY ID")))
            throw std::runtime_error("cannot list the files");
        while (list.next())
            binaries.push_back(list.value(0).toInt());
        list.finish();
        QSqlQuery chunks = database.GetQuery();
        chunks.setForwardOnly(true);
        if (!chunks.prepare(QStringLiteral("SELECT DATA, CRYPTED FROM DATAS WHERE ID_BINARY = ? ORDER BY SEQUENCE_NUMBER")))
            throw std::runtime_error("cannot prepare the chunk read");
        char hash[HashBufferSize];
        return SecondsOf([&] {
            for (int binary : binaries) {
                chunks.bindValue(0, binary);
                if (!chunks.exec())
                    throw std::runtime_error("cannot read the chunks");
                loader.ResetSignature();
                while (chunks.next()) {
                    const QByteArray plain
                        = Model::DatabaseCryptor::Decrypt(chunks.value(1).toInt(), chunks.value(0).toByteArray());
                    loader.Update(plain.constData(), plain.size());
                }
                loader.Finalize(nullptr, 0, hash, HashBufferSize);
            }
        });
    }

} // namespace

int RunValidate()
{
    const std::vector<File> files = PlanFiles(TotalSize);
    const std::vector<unsigned char> pool = RandomPool();
    const int64_t bytes = TotalBytes(files);
    BenchCase benchCase;
    Model::DatabaseModel& database = benchCase.Database();
    Model::DetectorWrapper::Instance();

    std::printf("validate: %lld MiB as files of %lld MiB and of %lld KiB\n", static_cast<long long>(bytes / MiB),
        static_cast<long long>(LargeFile / MiB), static_cast<long long>(SmallFile / 1024));
    Report("written", bytes, StoreThroughStreams(database, *FilesFolder(database), files, pool, 0));
    const double sealSeconds = SecondsOf([&] { database.Seal(); });
    std::printf("sealed in %.2f s\n", sealSeconds);
    // Both measurements read a case whose pages have been read once since they were written.
    SignStoredFiles(database);
    const double validateSeconds = Validate(database);
    Report("validation", bytes, validateSeconds);
    const double signSeconds = SignStoredFiles(database);
    Report("signature", bytes, signSeconds);

    std::printf("RESULT validate ratio=%.3f\n", signSeconds / validateSeconds);
    return 0;
}

} // namespace Bench
