#pragma once

#include <QMutex>
#include <QQueue>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>

namespace Model {
class DatabaseModel;
} // namespace Model

namespace ModelViewController {

// Decides off the GUI thread which recovered files the view announces, so that a large stored file never
// stalls the gallery. Files and end marks are taken strictly in the order they were queued, and each gets
// its answer in that order: signalChecked for a file, signalEndReached for an end mark. The thread closes
// its case connection whenever its queue runs dry and before it ends.
class RecoveredDataCheck : public QThread {
    Q_OBJECT

public:
    // How much of a stored file is read at a time.
    static constexpr int32_t ChunkSize = 1024 * 1024;

    explicit RecoveredDataCheck(Model::DatabaseModel* database);
    // Stops and joins the thread.
    ~RecoveredDataCheck() override;

    void QueueFile(int binaryId);
    void QueueEnd();
    // Empties the queue and ends the run, also in the middle of a file.
    void Stop();

    // The rule for one piece of a file: its bytes, read as text with every byte below 32 shown as '.', hold a '.'.
    static bool HoldsDot(const char* bytes, int size);

signals:
    void signalChecked(bool announced);
    void signalEndReached();

protected:
    void run() override;

private:
    // A binary ID, or EndMark.
    static constexpr int EndMark = -1;

    // Whether the file is announced; false after a stop.
    bool CheckFile(int binaryId);
    // The thread's case connection, closed so that the case's close finds no other attachment.
    void ReleaseConnection();

    Model::DatabaseModel* database_;
    QMutex mutex_;
    QWaitCondition queued_;
    QQueue<int> queue_;
    std::atomic_bool stop_ { false };
};

} // namespace ModelViewController
