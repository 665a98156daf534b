/*
 * Runs an export on a worker thread: it checks the destination, makes a session, initialises the
 * plug-in, reads the case, exports, deinitialises and frees the session. RunExport reports
 * failures by throwing; run turns them into an error text, finishes the clean-up and opens the
 * document after a success. The path and error text are file-level values under valuesLock, while
 * sessionLock_ lets Abort on another thread reach the session only while it exists. Instance also
 * registers the object as the export table's host.
 */
#include "pluginmanager/ExportManager.h"

#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/DocumentOpener.h"
#include "pluginmanager/ExportCaseReader.h"
#include "pluginmanager/ExportDestination.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/contract/PluginId.h"
#include "pluginmanager/contract/PluginInterfaces.h"
#include "pluginmanager/contract/Session.h"

#include <QEventLoop>

#include <stdexcept>

namespace {

// The process-wide values of the last export: written on the GUI thread before it starts (the path) or
// on the export thread before finished() (the error text), and read from either.
std::mutex valuesLock;
QString destinationPath;
QString errorText;
ExportManager* instance = nullptr;

void SetErrorText(const QString& text)
{
    std::lock_guard<std::mutex> guard(valuesLock);
    errorText = text;
}

} // namespace

ExportManager* ExportManager::Instance()
{
    if (!instance) {
        instance = new ExportManager;
        PluginManager::SetExportHost(instance);
    }
    return instance;
}

void ExportManager::DeleteInstance()
{
    if (!instance)
        return;
    // The export may be waiting for the GUI thread (the opener), so the wait keeps its events going. Asked again until
    // the thread has ended: the plug-in can only be told once the run has made its session.
    ExportManager& exporter = *instance;
    Platform::JoinThread(
        exporter, [&exporter] { exporter.Abort(); }, QEventLoop::AllEvents);
    // The thread has ended by now, so no table entry can still be using the host when it is
    // withdrawn and deleted.
    PluginManager::SetExportHost(nullptr);
    delete instance;
    instance = nullptr;
}

ExportManager::ExportManager()
    : table_(PluginManager::MakeExportCallbacks())
    , opener_(std::make_shared<DesktopDocumentOpener>())
    , caseReader_(&ReadCaseForExport)
{
}

ExportManager::~ExportManager() = default;

void ExportManager::SetModel(ICaseModel* model)
{
    model_ = model;
}

ICaseModel* ExportManager::GetModel() const
{
    return model_;
}

void ExportManager::SetExportPath(const QString& path, bool openWhenDone)
{
    {
        std::lock_guard<std::mutex> guard(valuesLock);
        destinationPath = path;
    }
    openWhenDone_ = openWhenDone;
}

QString ExportManager::GetExportPath() const
{
    std::lock_guard<std::mutex> guard(valuesLock);
    return destinationPath;
}

void ExportManager::SetIncludeCaseInfo(bool include)
{
    includeCaseInfo_ = include;
}

bool ExportManager::GetIncludeCaseInfo() const
{
    return includeCaseInfo_;
}

QString ExportManager::GetErrorText() const
{
    std::lock_guard<std::mutex> guard(valuesLock);
    return errorText;
}

void ExportManager::SetOpener(std::shared_ptr<IDocumentOpener> opener)
{
    opener_ = std::move(opener);
}

void ExportManager::SetCaseReader(CaseReader reader)
{
    caseReader_ = std::move(reader);
}

void ExportManager::Abort()
{
    // Held through the call, so that FreeSession cannot free the session while its Abort is
    // running.
    std::lock_guard<std::mutex> guard(sessionLock_);
    if (session_)
        session_->Abort();
}

void ExportManager::OnExportProgress(const QString& text)
{
    emit signalOnProgressExport(text);
}

void ExportManager::slotOnAbortExport()
{
    Abort();
}

void ExportManager::slotExport(QString path)
{
    {
        std::lock_guard<std::mutex> guard(valuesLock);
        // Replaces the path alone: openWhenDone_ keeps what SetExportPath last stored, or false
        // after a failed run.
        destinationPath = path;
    }
    start(QThread::InheritPriority);
}

void ExportManager::RunExport(PluginManager::IExportPlugin*& initialized)
{
    const QString refusal = ExportDestinationRefusal(GetExportPath());
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    LoaderWrapper* loader = Loader::Instance();
    // The session receives a pointer to table_, which outlives the run because DeleteInstance
    // joins the thread before deleting the object.
    PluginManager::ASession* session = loader->CreateExportSessionInstance(PluginManager::PluginIdExport, &table_);
    {
        // Published before the plug-in is initialised, so Abort can already reach a plug-in that
        // is busy in Initialize.
        std::lock_guard<std::mutex> guard(sessionLock_);
        session_ = session;
    }
    if (!session)
        throw std::runtime_error("Session was not created.");
    // The result is null both for a missing instance and for a plug-in that is not an export
    // plug-in.
    auto* plugin = dynamic_cast<PluginManager::IExportPlugin*>(loader->GetPluginInstance(session));
    if (!plugin)
        throw std::runtime_error("Plugin instance was not created.");

    // From here the plug-in is deinitialised whatever Initialize answers.
    initialized = plugin;
    if (plugin->Initialize(session) != 0)
        throw std::runtime_error("Plugin Initialize failed.");

    // Lives until RunExport ends, so after a successful export the case connection is released
    // only after Deinitialize. When a step throws, the contents are dropped during unwinding,
    // before run calls DeinitializeQuietly.
    const CaseContents contents = caseReader_ ? caseReader_(model_, includeCaseInfo_) : CaseContents {};
    if (!contents.rootFolder)
        throw std::runtime_error("No folder callbacks");
    const char16_t* information = contents.information ? contents.information->Data() : nullptr;
    if (plugin->Export(session, contents.rootFolder, information) != 0)
        throw std::runtime_error("Plugin Export failed.");

    // Cleared before the call, so that run does not repeat a Deinitialize that failed or threw.
    initialized = nullptr;
    if (plugin->Deinitialize(session) != 0)
        throw std::runtime_error("Plugin Deinitialize failed.");
}

void ExportManager::DeinitializeQuietly(PluginManager::IExportPlugin* plugin)
{
    try {
        // Read without sessionLock_, because session_ is written on this thread alone.
        plugin->Deinitialize(session_);
    } catch (...) {
        Tracer::PrintError("[ExportManager::run] Deinitialize of the export plug-in failed.");
    }
}

void ExportManager::FreeSession()
{
    std::lock_guard<std::mutex> guard(sessionLock_);
    if (!session_)
        return;
    try {
        Loader::Instance()->FreeInstance(session_);
    } catch (...) {
        Tracer::PrintError("[ExportManager::run] The export session could not be freed.");
    }
    // Reached after a throwing FreeInstance too, so Abort cannot touch that session again.
    session_ = nullptr;
}

void ExportManager::OpenDocument()
{
    if (!openWhenDone_)
        return;
    // A failed opening replaces the empty success text, so an export whose document was written
    // can still end with an error text.
    if (!opener_ || !opener_->Open(GetExportPath()))
        SetErrorText(tr("ExportManager.Error.Open"));
}

void ExportManager::run()
{
    TRACE_METHOD("ExportManager::run");
    // Non-null after RunExport means that Initialize was attempted and Deinitialize is still owed.
    PluginManager::IExportPlugin* initialized = nullptr;
    try {
        RunExport(initialized);
        SetErrorText(QString());
    } catch (const std::runtime_error& error) {
        // Keeps OpenDocument from opening anything after a failure; the other handlers do the
        // same.
        openWhenDone_ = false;
        SetErrorText(QString::fromUtf8(error.what()));
    } catch (const PluginManager::AbortException&) {
        openWhenDone_ = false;
        SetErrorText(tr("ExportManager.Error.Aborted"));
    } catch (...) {
        openWhenDone_ = false;
        SetErrorText(tr("ExportManager.Error.Enexpected"));
    }
    if (initialized)
        DeinitializeQuietly(initialized);
    // Comes after DeinitializeQuietly, which still passes the session to the plug-in.
    FreeSession();
    OpenDocument();
}
