#include "model/loaders/BinaryLoadThread.h"

#include "model/CaseCorruptedException.h"
#include "model/loaders/StoredFileRead.h"
#include "model/stream/BinaryDataStream.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"

#include <QArrayData>

#include <cinttypes>
#include <limits>
#include <memory>

namespace Model {

// A byte array keeps its header and a terminator in the same allocation, which may not exceed the largest int.
const int64_t BinaryLoadThread::LargestLoadableSize
    = std::numeric_limits<int>::max() - static_cast<int64_t>(sizeof(QArrayData)) - 1;

BinaryLoadThread::BinaryLoadThread(DatabaseModel* model, QObject* parent)
    : PixmapLoadThread(model, parent)
{
}

BinaryLoadThread::~BinaryLoadThread()
{
    // Joined here already: the run belongs to this class.
    Platform::JoinThread(*this, [this] { Stop(); });
}

void BinaryLoadThread::run()
{
    TRACE_METHOD("Model::BinaryLoadThread::run");
    BeginRun();
    if (!model_)
        return;
    try {
        LoadFiles();
    } catch (const Utils::CaseCorruptedException&) {
        ReportCaseCorrupted();
    } catch (const std::exception& error) {
        Tracer::PrintError("Model::BinaryLoadThread::run: loading ended on an error: %s", error.what());
    } catch (...) {
        Tracer::PrintError("Model::BinaryLoadThread::run: loading ended on an unknown error.");
    }
    ReleaseThreadConnection();
}

void BinaryLoadThread::LoadFiles()
{
    std::unique_ptr<BinaryDataStream> stream;
    for (const int binaryId : qAsConst(items_)) {
        WaitWhilePaused();
        if (IsStopping())
            return;
        BinaryDataStream& file = OpenForReading(stream, model_, binaryId);
        if (IsStopping())
            return;
        const int64_t size = file.GetSize();
        if (size > LargestLoadableSize) {
            Tracer::PrintError(
                "Model::BinaryLoadThread: stored file %d of %" PRId64 " bytes is too large to load; skipped.", binaryId, size);
            continue;
        }
        // Each file gets an array of its own, which the receiver keeps.
        QByteArray data;
        data.truncate(ReadStoredFile(file, data, static_cast<int32_t>(size)));
        if (IsStopping())
            return;
        emit signalDataLoaded(data);
    }
}

} // namespace Model
