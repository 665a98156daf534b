#pragma once

#include "platform/utils/ScopedAction.h"
#include "pluginmanager/ExportCallbackTable.h"
#include "pluginmanager/contract/CaseInformationBlock.h"

#include <QString>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>

class ICaseModel;
class IDocumentOpener;

namespace PluginManager {
class ASession;
class IExportPlugin;
} // namespace PluginManager

// The single worker that exports the whole open case through the export plug-in: on its own thread it
// makes an export session, hands the plug-in the case's root folder table and, when wanted, the case
// information, lets it write its document, keeps an error text for the examiner (empty after a success)
// and may open the finished document. finished() tells that the error text is ready. While it exists it
// is the host whose path and progress the export table's entries use.
class ExportManager : public QThread, public PluginManager::IExportHost {
    Q_OBJECT

public:
    // What an export reads of the open case: the root folder's table (null when no case is open or it has
    // no root folder), when asked for the case information, and what ends the export thread's use of the
    // case once the plug-in is done (its connection, so that the case can be switched read-only).
    struct CaseContents {
        PluginManager::FolderCallbacks* rootFolder = nullptr;
        std::unique_ptr<PluginManager::CaseInformationBlock> information;
        std::unique_ptr<Utilities::Common::ScopedAction> release;
    };
    using CaseReader = std::function<CaseContents(ICaseModel* model, bool withInformation)>;

    // The single object, made on the first call without a parent.
    static ExportManager* Instance();
    // Deletes the single object when one exists; a running export is asked to stop and waited for.
    static void DeleteInstance();

    void SetModel(ICaseModel* model);
    ICaseModel* GetModel() const;
    // Set on the GUI thread before the export starts.
    void SetExportPath(const QString& path, bool openWhenDone);
    QString GetExportPath() const override;
    void SetIncludeCaseInfo(bool include);
    bool GetIncludeCaseInfo() const;
    // The outcome of the last export: empty after a success.
    QString GetErrorText() const;

    // Asks a running export's plug-in to stop; nothing happens without a session.
    void Abort();

    // Replace how the document is opened and how the case is read (tests); by default the desktop opens
    // the document and the case is read from the model's case database.
    void SetOpener(std::shared_ptr<IDocumentOpener> opener);
    void SetCaseReader(CaseReader reader);

signals:
    void signalOnFinish(QString text);
    void signalOnProgressExport(QString text);

public slots:
    // Stores the destination and starts the export with the priority of the calling thread.
    void slotExport(QString path);
    void slotOnAbortExport();

protected:
    void run() override;

private:
    ExportManager();
    ~ExportManager() override;

    // The steps that make up one export; every failure throws.
    void RunExport(PluginManager::IExportPlugin*& initialized);
    // Deinitialises a plug-in whose Deinitialize has not run yet; nothing it throws leaves.
    void DeinitializeQuietly(PluginManager::IExportPlugin* plugin);
    // Frees the session of the last run, serialised with Abort.
    void FreeSession();
    void OpenDocument();

    // The plug-in's progress, from the export table on the export thread.
    void OnExportProgress(const QString& text) override;

    bool openWhenDone_ = false;
    bool includeCaseInfo_ = true;
    ICaseModel* model_ = nullptr;
    PluginManager::ASession* session_ = nullptr;
    PluginManager::ExportCallbacks table_;

    // Guards session_ between the export thread, which alone writes it, and the GUI thread's Abort.
    mutable std::mutex sessionLock_;
    std::shared_ptr<IDocumentOpener> opener_;
    CaseReader caseReader_;
};
