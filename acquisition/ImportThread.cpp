/*
 * Runs one import on the worker thread, from creating the session and the plug-in instance to
 * copying the session's status and freeing it. Each step that fails throws to one handler at the
 * end, which frees the session and makes sure that a failure is recorded. Listeners follow the run
 * through signals that present the import as a single feature.
 */
#include "acquisition/ImportThread.h"

#include "acquisition/ImportHandler.h"
#include "model/stream/FilesLeftOpen.h"
#include "model/threads/WriteStop.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/PluginInterfaces.h"
#include "pluginmanager/contract/Session.h"

#include <stdexcept>

namespace Acquisition {

ImportThread::ImportThread(QObject* parent)
    : AcquisitionThread(parent)
{
}

void ImportThread::SetImportPath(const QString& path)
{
    importPath_ = path;
}

void ImportThread::run()
{
    TRACE_METHOD("Acquisition::ImportThread::run");
    // Has to come first: it clears the abort request and the outcome of an earlier run, which the
    // steps below rely on.
    BeginRun();
    const Model::ScopedWriteStop heedAbort(abort_);
    // Declared outside the try block so that the handler can tell whether an instance was
    // obtained.
    PluginManager::IImportPlugin* plugin = nullptr;
    if (pluginId_ == 0) {
        Tracer::PrintError("Acquisition was not proper initialized.");
        FailUnlessStatusTaken();
        return;
    }
    try {
        Tracer::PrintLevel1("Creating session...");
        // The session reads the table until it is freed, so the table outlives it.
        ImportHandler handler;
        PluginManager::ImportCallbacks table = *handler.GetTable();
        LoaderWrapper* loader = Loader::Instance();
        PluginManager::ASession* session = loader->CreateImportSessionInstance(pluginId_, &table);
        if (!session) {
            Tracer::PrintError("Session was not created.");
            throw std::runtime_error("Session was not created.");
        }
        // Registered before the plug-in is fetched, so that Abort can reach the session and the
        // handler can free it if a later step throws.
        SetSession(session);
        Tracer::PrintLevel1("Creating plugin instance...");
        // The cast also gives null for a plug-in that is not an import plug-in, so both cases end
        // in the same failure.
        plugin = dynamic_cast<PluginManager::IImportPlugin*>(loader->GetPluginInstance(session));
        if (!plugin) {
            Tracer::PrintError("Plugin instance was not created.");
            throw std::runtime_error("Plugin instance was not created.");
        }
        if (plugin->Initialize(session) != 0) {
            Tracer::PrintError("Plugin was not initialized");
            throw std::runtime_error("Plugin was not initialized");
        }
        emit signalContentFeatureFound(plugin->GetContentType());
        emit signalFeatureFound(QStringLiteral("Import"));
        int failed = 0;
        {
            // A file the plug-in leaves half-written is closed before anything else is written.
            const Model::FilesLeftOpenGuard closeLeftOpen;
            failed = plugin->Import(session);
        }
        // The session's record is taken only if it names an error. Were a Successful record taken,
        // FailUnlessStatusTaken would find a status and the failed import would pass for a
        // success.
        if (failed != 0) {
            Tracer::PrintError("Import failed");
            // A plug-in that failed without saying why still failed.
            if (GetSession()->GetStatus().code != PluginManager::StatusCode::Successful)
                TakeSessionStatus();
            throw std::runtime_error("Import failed");
        }
        // Stored after the import because it is filed under the root node, which must exist by
        // then.
        handler.AddInternalInfo(pluginId_);
        emit signalPropertiesAcquired();
        emit signalContentFeatureAcquired(plugin->GetContentType());
        // A failure here is only logged: the import has succeeded, and the session's own record
        // still decides the outcome.
        if (plugin->Deinitialize(session) != 0)
            Tracer::PrintError("Deinitialize failed");
        Tracer::PrintLevel1("Free session instance...");
        // The record belongs to the session, so it is copied before the session is freed.
        TakeSessionStatus();
        FreeSession();
    } catch (...) {
        // The plug-in is called once more and may throw again. An exception leaving this handler
        // would escape run() and skip the cleanup below.
        try {
            if (plugin)
                emit signalContentFeatureAcquired(plugin->GetContentType());
        } catch (...) {
            Tracer::PrintError("The import plug-in's content type failed");
        }
        Tracer::PrintLevel1("Catch undefined exception");
        FreeSession();
        // Keeps a record already taken from a failed import and fills in a failure for the other
        // cases.
        FailUnlessStatusTaken();
    }
}

} // namespace Acquisition
