#pragma once

#include "plugins/scenario/IScenarioHost.h"

#include <QFileInfo>
#include <QString>

namespace Backup {

// Writes a phone backup folder into the evidence tree as it lies on disk: a folder of the backup's name
// holding each subfolder as a folder and each file as a binary with its file properties, in name order.
// It reads no backup format. Symbolic links and special files are left out, so that nothing outside the
// folder is read.
class BackupFolderMirror {
public:
    explicit BackupFolderMirror(Scenario::IScenarioHost& host);

    // The folder to import for a chosen path: the folder itself, or the folder that holds a chosen file.
    static QString SourceFolder(const QString& importPath);

    // False, with nothing written, when the folder holds no file at any depth: the case stays empty.
    bool Mirror(const QString& folder);

private:
    static bool HoldsFiles(const QString& folder);
    void WriteFolder(const QString& folder, const QString& relativePath);
    static Scenario::Properties FileProperties(const QFileInfo& file, const QString& relativePath);

    Scenario::IScenarioHost& host_;
};

} // namespace Backup
