/*
 * Reads queued stored files piece by piece on a worker thread and reports for each whether
 * HoldsDot found a match. Callers change the queue under mutex_ and wake run, which takes one
 * entry at a time and reads the file with the lock released. stop_ is atomic because CheckFile
 * looks at it between pieces without that lock.
 */
#include "mvc/RecoveredDataCheck.h"

#include "model/DatabaseModel.h"
#include "model/stream/BinaryDataStream.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"

#include <QByteArray>
#include <QMutexLocker>

namespace ModelViewController {

RecoveredDataCheck::RecoveredDataCheck(Model::DatabaseModel* database)
    : database_(database)
{
}

RecoveredDataCheck::~RecoveredDataCheck()
{
    Platform::JoinThread(*this, [this] { Stop(); });
}

// The ID -1 would be taken for an end mark.
void RecoveredDataCheck::QueueFile(int binaryId)
{
    QMutexLocker guard(&mutex_);
    queue_.enqueue(binaryId);
    queued_.wakeAll();
}

void RecoveredDataCheck::QueueEnd()
{
    QueueFile(EndMark);
}

void RecoveredDataCheck::Stop()
{
    QMutexLocker guard(&mutex_);
    stop_ = true;
    queue_.clear();
    queued_.wakeAll();
}

bool RecoveredDataCheck::HoldsDot(const char* bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Unsigned, as a byte from 128 up could otherwise be negative and pass as below 32. A line
        // feed (10) matches, "AB" does not.
        if (byte < 32 || byte == '.')
            return true;
    }
    return false;
}

void RecoveredDataCheck::run()
{
    for (;;) {
        int entry = 0;
        {
            QMutexLocker guard(&mutex_);
            // Checked again after each wake-up, since a wait can end with the queue still empty.
            while (queue_.isEmpty() && !stop_)
                queued_.wait(&mutex_);
            if (stop_)
                break;
            entry = queue_.dequeue();
        }
        if (entry == EndMark) {
            // Nothing more comes until the next run of the loader.
            ReleaseConnection();
            emit signalEndReached();
            continue;
        }
        const bool announced = CheckFile(entry);
        // After a stop the false from CheckFile is no verdict, so it is not sent.
        if (stop_)
            break;
        emit signalChecked(announced);
    }
    ReleaseConnection();
}

bool RecoveredDataCheck::CheckFile(int binaryId)
{
    try {
        Model::BinaryDataStream stream(database_, binaryId, Model::BinaryDataStream::ReadMode);
        QByteArray piece(ChunkSize, Qt::Uninitialized);
        while (!stop_) {
            const int32_t read = stream.Read(reinterpret_cast<unsigned char*>(piece.data()), ChunkSize);
            // An empty file ends here at once and is not announced.
            if (read <= 0)
                return false;
            if (HoldsDot(piece.constData(), read))
                return true;
        }
    } catch (const std::exception& error) {
        Tracer::PrintError("RecoveredDataCheck: stored file %d could not be read: %s", binaryId, error.what());
    }
    return false;
}

void RecoveredDataCheck::ReleaseConnection()
{
    // An exception that left run would end the whole program.
    try {
        database_->CloseThreadConnection();
    } catch (...) {
        Tracer::PrintError("RecoveredDataCheck: the thread's connection could not be closed.");
    }
}

} // namespace ModelViewController
