#pragma once

#include "model/loaders/PixmapLoadThread.h"

#include <QByteArray>

#include <cstdint>

namespace Model {

// Hands over the whole content of each stored file of the list, in order, for the views that read data
// out of files (the map). It honours Pause and Stop between files; it has no pages.
class BinaryLoadThread : public PixmapLoadThread {
    Q_OBJECT

public:
    // The largest file one byte array can hold; a larger one is skipped with an error line in the log.
    static const int64_t LargestLoadableSize;

    explicit BinaryLoadThread(DatabaseModel* model, QObject* parent = nullptr);
    ~BinaryLoadThread() override;

signals:
    // The whole content of one file; the receiver keeps it.
    void signalDataLoaded(QByteArray data);

protected:
    void run() override;

private:
    void LoadFiles();
};

} // namespace Model
