#pragma once

#include "acquisition/AcquisitionThread.h"

#include <QString>

namespace Acquisition {

// One import of a file or folder through an import plug-in, reported as a single feature "Import".
class ImportThread : public AcquisitionThread {
public:
    explicit ImportThread(QObject* parent = nullptr);

    virtual void SetImportPath(const QString& path);

protected:
    void run() override;

private:
    QString importPath_;
};

} // namespace Acquisition
