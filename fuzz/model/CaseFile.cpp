// A case file damaged page by page: the first two bytes of the input choose a page of the small sealed case, the
// rest replaces that page's first bytes (the file keeps its length and page size). The case is opened, validated
// by the validator thread and closed. Any error and any verdict may follow, but good only when the hashed records
// are those that were sealed; never a crash or hang.
#include "fuzz/model/SmallCase.h"
#include "fuzz/support/FuzzInput.h"
#include "model/CaseCorruptedException.h"
#include "model/DatabaseModel.h"
#include "model/validate/CaseValidator.h"
#include "pluginmanager/LoaderWrapper.h"

#include <QCoreApplication>
#include <QFile>

#include <atomic>

namespace {

constexpr int PageSize = 16384;

QString DamagedCopy(FuzzInput& input)
{
    const SmallCase& sealed = SealedSmallCase();
    const int pages = sealed.bytes.size() / PageSize;
    const int page = input.TakeUint16() % pages;
    const std::string replacement = input.TakeRest();
    const int start = page * PageSize;
    const int length = std::min<int>(static_cast<int>(replacement.size()), PageSize);
    const QString path = sealed.path + QStringLiteral(".damaged.kr");
    // Written in three pieces around the replaced bytes: copying the whole case into a buffer for each input,
    // with the sanitizer checking every byte moved, took longer than opening and validating it.
    QFile file(path);
    const int after = start + length;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(sealed.bytes.constData(), start) != start
        || file.write(replacement.data(), length) != length
        || file.write(sealed.bytes.constData() + after, sealed.bytes.size() - after) != sealed.bytes.size() - after)
        __builtin_trap();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput input(data, size);
    const QString path = DamagedCopy(input);
    Model::DatabaseModel database(nullptr);
    try {
        if (!database.Open(path, 9))
            return 0;
        std::atomic_bool good(false);
        {
            Validator::CaseValidator validator(nullptr, Loader::Instance());
            validator.SetModel(&database);
            QObject::connect(&validator, &Validator::CaseValidator::signalGoodHash, [&] { good = true; });
            validator.start();
            validator.WaitForEnd();
        }
        if (good && !database.IsEmpty() && database.CalculateGlobalDatabaseHash() != SealedSmallCase().globalHash)
            __builtin_trap();
    } catch (const Model::Utils::CaseCorruptedException&) {
    } catch (const std::exception&) {
        // Reading a damaged case may fail in any way the case model reports.
    }
    database.Close();
    return 0;
}
