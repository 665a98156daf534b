/*
 * Assembles the callback table that an import plug-in works with and answers its question about
 * what to import. Entries shared with acquisitions are taken from the AcquisitionHandler's table,
 * and the two import-specific ones are defined here. Model and manager calls are passed on to that
 * same handler, so a change made through one is seen through the other. The import path has to be
 * set before the plug-in asks for it.
 */
#include "acquisition/ImportHandler.h"

#include "acquisition/AcquisitionHandler.h"
#include "acquisition/IAcquisitionManager.h"
#include "pluginmanager/AnswerBuffer.h"
#include "pluginmanager/EntryGuard.h"

#include <QDir>
#include <QFileInfo>

namespace Acquisition {

namespace {

    using PluginManager::GuardEntry;
    using PluginManager::WriteAnswer;

    // Written on the GUI thread before the import thread starts, read by the plug-in on that thread.
    QString& ImportPath()
    {
        static QString path;
        return path;
    }

    // Splits the path into three answers and returns 1, or 0 on failure. For "/data/backup.tar.gz"
    // the suffix is "tar.gz", since completeSuffix starts after the first dot of the file name,
    // and the folder is "/data/" with native separators. The answers are written one by one, so
    // after a 0 some buffers may already be filled.
    int32_t GetImportSource(char16_t* outFolder, char16_t* outPath, char16_t* outSuffix)
    {
        return GuardEntry("<GetImportSource> Unhandled exception.", 0, [&] {
            const QString& path = ImportPath();
            const QFileInfo source(path);
            WriteAnswer(source.completeSuffix(), outSuffix, PluginManager::PathBufferSize);
            QString folder = source.absolutePath();
            // The root folder already ends in its separator.
            if (!folder.endsWith(QLatin1Char('/')))
                folder += QLatin1Char('/');
            WriteAnswer(QDir::toNativeSeparators(folder), outFolder, PluginManager::PathBufferSize);
            // The path goes out as it was set, neither made absolute nor given native separators,
            // unlike the folder.
            WriteAnswer(path, outPath, PluginManager::PathBufferSize);
            return 1;
        });
    }

    void OnCaseIsEmpty()
    {
        // The guard's result is dropped, because this entry has no return value to report a
        // failure with.
        GuardEntry("<OnCaseIsEmpty> Unhandled exception.", 0, [] {
            AcquisitionHandler::Instance()->GetManager()->slotCaseIsEmpty();
            return 1;
        });
    }

} // namespace

// The table starts zeroed, so an entry not assigned below stays null. The shared entries are read
// once here; a later change to the acquisition table's own fields does not reach the password
// entry.
ImportHandler::ImportHandler()
    : table_ {}
{
    const PluginManager::SessionCallbacks* acquisition = AcquisitionHandler::Instance()->GetTable();
    table_.Common = acquisition->Common;
    table_.GetImportSource = GetImportSource;
    table_.OnRequestPassword = acquisition->OnRequestPassword;
    table_.OnCaseIsEmpty = OnCaseIsEmpty;
}

ImportHandler::~ImportHandler() = default;

const PluginManager::ImportCallbacks* ImportHandler::GetTable() const
{
    return &table_;
}

Model::DatabaseModel* ImportHandler::GetModel() const
{
    return AcquisitionHandler::Instance()->GetModel();
}

void ImportHandler::SetModel(Model::DatabaseModel* model)
{
    AcquisitionHandler::Instance()->SetModel(model);
}

IAcquisitionManager* ImportHandler::GetManager() const
{
    return AcquisitionHandler::Instance()->GetManager();
}

void ImportHandler::SetManager(IAcquisitionManager* manager)
{
    AcquisitionHandler::Instance()->SetManager(manager);
}

void ImportHandler::AddInternalInfo(int pluginId)
{
    AcquisitionHandler::Instance()->AddInternalInfo(pluginId);
}

void ImportHandler::SetImportPath(const QString& path)
{
    ImportPath() = path;
}

} // namespace Acquisition
