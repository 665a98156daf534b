/*
 * Carries out one acquisition on its own thread: it creates a plug-in session, puts the plug-in's
 * questions, selects the features, connects, reads the properties and then the features,
 * disconnects and keeps the final status. Failures inside Acquire are written to the session,
 * whose status run copies before freeing it; failures around it yield the initialization status.
 * sessionLock_ lets Abort reach the session from another thread until it is freed, and statusLock_
 * protects the stored outcome. The plug-in identifier and the connection info must be set before
 * the thread starts.
 */
#include "acquisition/AcquisitionThread.h"

#include "acquisition/AcquisitionHandler.h"
#include "model/stream/FilesLeftOpen.h"
#include "model/threads/WriteStop.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/ContentCategories.h"
#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/contract/Session.h"

#include <QMutexLocker>

#include <algorithm>
#include <stdexcept>

namespace Acquisition {

namespace {

    // Written only by constructors on the GUI thread; read by the pre-acquisition callback, which gets no
    // user data.
    std::atomic<AcquisitionThread*> currentAcquisitionThread { nullptr };

    // Content types with either bit are pictures or multimedia, which a textual acquisition leaves out.
    constexpr int MediaContentBits = PluginManager::FeatureTypePictures | PluginManager::FeatureTypeMultimedia;

    // A feature failing with one of these codes ends the acquisition; other codes let the next feature run.
    bool StopsAcquisition(int32_t code)
    {
        // Includes both ends and relies on the numeric order of the codes: a new code placed
        // between the two would end the acquisition too.
        return code >= PluginManager::StatusCode::Aborted && code <= PluginManager::StatusCode::Error;
    }

    QString ToQString(const char16_t* text)
    {
        // fromUtf16 reads up to the terminating zero; a null pointer gives an empty string here.
        return text ? QString::fromUtf16(text) : QString();
    }

} // namespace

AcquisitionThread::AcquisitionThread(QObject* parent)
    : QThread(parent)
{
    RegisterMetaTypes();
    // The newest worker takes over, import workers included, since they are built on this class.
    // The callback thus relies on the running worker being the one made last.
    currentAcquisitionThread = this;
}

AcquisitionThread::~AcquisitionThread() = default;

AcquisitionThread* AcquisitionThread::Current()
{
    return currentAcquisitionThread;
}

void AcquisitionThread::SetPluginId(int pluginId)
{
    pluginId_ = pluginId;
}

void AcquisitionThread::SetConnectionInfo(PluginManager::ConnectionInfo connection)
{
    // Until this is called the pointer is null, which run takes as a worker that was not set up.
    connection_ = std::make_shared<PluginManager::ConnectionInfo>(std::move(connection));
}

void AcquisitionThread::SetMode(int mode)
{
    mode_ = mode;
}

PluginManager::Status AcquisitionThread::GetStatus() const
{
    // Copied under the lock, so that the GUI thread gets a whole status even while the worker is
    // replacing it.
    QMutexLocker lock(&statusLock_);
    return status_;
}

void AcquisitionThread::SetStatus(const PluginManager::Status& status)
{
    QMutexLocker lock(&statusLock_);
    status_ = status;
    statusTaken_ = true;
}

PluginManager::Status AcquisitionThread::InitializationFailure()
{
    PluginManager::Status status;
    status.Set(
        PluginManager::StatusCode::Error, u"Plugin.Error.Initialize", u"Plugin.Action.Acquisition", u"Plugin.Advice.SendLogs");
    return status;
}

void AcquisitionThread::BeginRun()
{
    abort_ = false;
    QMutexLocker lock(&statusLock_);
    // status_ itself keeps its old value until a new outcome is stored.
    statusTaken_ = false;
}

void AcquisitionThread::FailUnlessStatusTaken()
{
    // Test and write share one lock. An outcome already taken from the session wins: if something
    // throws after TakeSessionStatus, the general failure does not replace it.
    QMutexLocker lock(&statusLock_);
    if (!statusTaken_) {
        status_ = InitializationFailure();
        statusTaken_ = true;
    }
}

void AcquisitionThread::Abort()
{
    // Held during the session's Abort as well, so that FreeSession cannot release the session in
    // the middle of the call. Without a session the flag alone carries the request.
    QMutexLocker lock(&sessionLock_);
    abort_ = true;
    if (session_)
        session_->Abort();
}

void AcquisitionThread::SetSession(PluginManager::ASession* session)
{
    QMutexLocker lock(&sessionLock_);
    session_ = session;
}

PluginManager::ASession* AcquisitionThread::GetSession() const
{
    // The lock covers reading the pointer, not using it afterwards. On the worker thread that is
    // enough, because run frees the session on that same thread.
    QMutexLocker lock(&sessionLock_);
    return session_;
}

void AcquisitionThread::FreeSession()
{
    PluginManager::ASession* session = nullptr;
    {
        QMutexLocker lock(&sessionLock_);
        // Once the pointer is swapped out, Abort finds no session. The release itself happens
        // outside the lock, so a slow plug-in does not hold up a caller of Abort.
        std::swap(session, session_);
    }
    // Lets the catch block of run call this in any state, whether no session was created or it has
    // already been freed.
    if (!session)
        return;
    try {
        Loader::Instance()->FreeInstance(session);
    } catch (const std::exception& error) {
        Tracer::PrintError("Free session instance failed: %s", error.what());
    } catch (...) {
        Tracer::PrintError("Free session instance failed");
    }
    // Follows the release, so that whatever the plug-in writes while being freed is committed too.
    // A release that throws also gets here, since both handlers above end the error.
    AcquisitionHandler::Instance()->EndWrites();
}

void AcquisitionThread::TakeSessionStatus()
{
    // Must run before FreeSession, after which GetSession answers null.
    SetStatus(GetSession()->GetStatus());
}

void AcquisitionThread::WriteSessionStatus(int32_t code, const char16_t* error, const char16_t* action, const char16_t* advice)
{
    PluginManager::Status status;
    status.Set(code, error, action, advice);
    // Stored in the session and not in status_, so that the plug-in's own statuses and these end
    // up in one place, from which TakeSessionStatus reads the final one.
    GetSession()->SetStatus(status);
}

void AcquisitionThread::ThrowWhenAborted()
{
    // The exception ends in the handlers of Acquire, so run still disconnects and frees the
    // session.
    if (abort_) {
        Tracer::PrintError("Throw AbortException");
        throw PluginManager::AbortException();
    }
}

void AcquisitionThread::run()
{
    TRACE_METHOD("Acquisition::AcquisitionThread::run");
    BeginRun();
    const Model::ScopedWriteStop heedAbort(abort_);
    // Nothing has been created yet, so returning leaves nothing to free. The thread finishes as
    // usual and the manager finds the failure status.
    if (pluginId_ == 0 || !connection_) {
        Tracer::PrintError("Acquisition was not proper initialized.");
        FailUnlessStatusTaken();
        return;
    }
    try {
        Tracer::PrintLevel1("Creating session...");
        // The session reads the table until it is freed, so the copy outlives it.
        PluginManager::SessionCallbacks table = *AcquisitionHandler::Instance()->GetTable();
        LoaderWrapper* loader = Loader::Instance();
        PluginManager::ASession* created = loader->CreateSessionInstance(pluginId_, &table);
        // Casting a null pointer gives null, so a session that was not created and one of another
        // type take the same path below.
        auto* session = dynamic_cast<PluginManager::Session*>(created);
        if (!session) {
            // A session of another kind is not used, but it is released.
            if (created)
                loader->FreeInstance(created);
            Tracer::PrintError("Session was not created.");
            throw std::runtime_error("Session was not created.");
        }
        SetSession(session);
        Tracer::PrintLevel1("Creating plugin instance...");
        auto* plugin = dynamic_cast<PluginManager::AcquisitionPlugin*>(loader->GetPluginInstance(session));
        if (!plugin) {
            Tracer::PrintError("Plugin instance was not created.");
            // The session is already stored at this point, so the catch block below releases it
            // and then records the initialization failure.
            throw std::runtime_error("Plugin instance was not created.");
        }
        FeatureList chosen;
        // Acquire ends its own failures, so a broken or aborted run still reaches the disconnect
        // below. The list is filled by reference and therefore survives a run cut short.
        Acquire(plugin, chosen);
        // Settles the content types that a stopped run left open. With two features of one type
        // and one of them finished, the count goes from 1 to 0, which signals the type, and then
        // to -1, which signals nothing. After a complete run the counts start at 0 and just sink.
        for (PluginManager::IFeature* feature : chosen)
            FeatureDone(feature->GetContentType());
        Disconnect(plugin);
        emit signalDisconnected();
        Tracer::PrintLevel1("Free session instance...");
        // Read after disconnecting, so that a status the plug-in sets at that point still counts.
        TakeSessionStatus();
        FreeSession();
    } catch (...) {
        Tracer::PrintLevel1("Catch undefined exception");
        FreeSession();
        FailUnlessStatusTaken();
    }
}

void AcquisitionThread::Acquire(PluginManager::AcquisitionPlugin* plugin, FeatureList& chosen)
{
    LoaderWrapper* loader = Loader::Instance();
    PluginManager::ASession* session = GetSession();
    bool connected = false;
    try {
        // The callback puts the questions and collects extra features. A refusal sets the abort
        // flag, which the next line turns into an exception before the device is contacted.
        loader->GetPreAcquisitionOptions(plugin, session, &OnPreAcquisitionOptions);
        ThrowWhenAborted();
        Tracer::PrintLevel1("Getting features...");
        FeatureList all = loader->GetFeatures(plugin, session);
        // Added before filtering, so that extra features follow the same content rules as the
        // plug-in's own.
        all += extraFeatures_;
        Tracer::PrintLevel1("Filter features...");
        FilterFeatures(all, chosen);
        emit signalAcquisitionIsAboutToStart(pluginId_);
        Tracer::PrintLevel1("Connecting...");
        plugin->Connect(session, connection_.get());
        Tracer::PrintLevel1("Connected.");
        connected = true;
        // Notices an abort requested while the device was connecting.
        ThrowWhenAborted();
        Tracer::PrintLevel1("Reading properties...");
        {
            // A file the plug-in leaves half-written is closed before anything else is written.
            const Model::FilesLeftOpenGuard closeLeftOpen;
            plugin->GetPropertiesFeature()->Acquire(session);
        }
        // Recorded before the signal, so that receivers reading the case at that moment find the
        // plug-in identifier too.
        AcquisitionHandler::Instance()->AddInternalInfo(pluginId_);
        emit signalPropertiesAcquired();
        Tracer::PrintLevel1("Begin acquisition of features...");
        AcquireFeatures(chosen);
    } catch (const PluginManager::BrokenConnect& error) {
        Tracer::PrintError("Catch BrokenConnect");
        // Before the device answered, connecting failed; afterwards, the connection broke while it was read.
        if (connected)
            session->SetStatus(error.GetStatus());
        else
            WriteSessionStatus(PluginManager::StatusCode::Error, u"Plugin.Error.Connection", u"Plugin.Action.Connect",
                u"Plugin.Advice.CheckCable");
    } catch (const PluginManager::Exception& error) {
        Tracer::PrintError("Catch Exception");
        session->SetStatus(error.GetStatus());
    } catch (const std::runtime_error& error) {
        // Such an error brings no status of its own, so the connection failure is written for it,
        // whichever step threw it.
        Tracer::PrintError("Catch runtime_error exception: %s", error.what());
        WriteSessionStatus(
            PluginManager::StatusCode::Error, u"Plugin.Error.Connection", u"Plugin.Action.Connect", u"Plugin.Advice.CheckCable");
    } catch (...) {
        Tracer::PrintError("Catch undefined exception");
        WriteSessionStatus(
            PluginManager::StatusCode::Error, u"Plugin.Error.Connection", u"Plugin.Action.Connect", u"Plugin.Advice.CheckCable");
    }
}

void AcquisitionThread::Disconnect(PluginManager::AcquisitionPlugin* plugin)
{
    Tracer::PrintLevel1("Disconnecting...");
    // Errors here are logged and leave the session's status alone: the acquisition itself decides
    // the outcome, and run goes on to free the session.
    try {
        plugin->Disconnect(GetSession());
    } catch (const PluginManager::Exception&) {
        Tracer::PrintError("CATCH: Disconnecting: PluginManager::Exception");
    } catch (const std::runtime_error& error) {
        Tracer::PrintError("Catch runtime_error exception: %s", error.what());
    } catch (...) {
        Tracer::PrintError("CATCH: Disconnecting: Unhandled exception.");
    }
}

void AcquisitionThread::AcquireFeatures(const FeatureList& chosen)
{
    TRACE_METHOD("Acquisition::AcquisitionThread::AcquireFeatures");
    PluginManager::ASession* session = GetSession();
    for (int i = 0; i < chosen.size(); ++i) {
        PluginManager::IFeature* feature = chosen[i];
        try {
            // As for the properties.
            const Model::FilesLeftOpenGuard closeLeftOpen;
            Tracer::PrintLevel1("Acquiring feature #%d", i);
            // If this throws, the guard is destroyed before a handler below runs, so its work is
            // done by the time the failure is signalled.
            feature->Acquire(session);
            // The index is the position in the chosen list, which is also the order in which the
            // names were announced: the first name announced has index 0.
            emit signalFeatureAcquired(i);
            FeatureDone(feature->GetContentType());
        } catch (const PluginManager::Exception& error) {
            Tracer::PrintError("Feature failed. #%d", i);
            emit signalFeatureFailed(i);
            // A failed feature counts as finished too; otherwise its content type would stay open
            // until the end of the run.
            FeatureDone(feature->GetContentType());
            if (StopsAcquisition(error.GetStatus().code)) {
                Tracer::PrintLevel1("Throwing PluginManager exception...");
                // The remaining features are not read. Acquire catches the exception and puts its
                // status into the session.
                throw;
            }
            // The loop continues, and a later success writes no status here, so the run still ends
            // as failed unless the plug-in sets something else.
            WriteSessionStatus(PluginManager::StatusCode::Failed, u"Acquisition.Completed.ErrorText",
                u"Acquisition.Completed.WithErrors", u"Plugin.Advice.SendLogs");
        } catch (...) {
            // There is no code to judge by, so the error counts against this feature alone and the
            // next one is tried.
            Tracer::PrintError("Undefined exception. Feature failed. #%d", i);
            emit signalFeatureFailed(i);
            FeatureDone(feature->GetContentType());
            WriteSessionStatus(PluginManager::StatusCode::Failed, u"Acquisition.Completed.ErrorText",
                u"Acquisition.Completed.WithErrors", u"Plugin.Advice.SendLogs");
        }
    }
}

void AcquisitionThread::FilterFeatures(const FeatureList& all, FeatureList& chosen)
{
    contentCounts_.clear();
    for (PluginManager::IFeature* feature : all) {
        const int type = feature->GetContentType();
        // Such a feature is neither announced nor acquired.
        if (type == PluginManager::IFeature::NoContentType)
            continue;
        // One matching bit is enough, so a type that combines pictures with something else is left
        // out as well.
        if (mode_ == ModeTextualData && (type & MediaContentBits) != 0)
            continue;
        // Counted by the whole value, not by its single bits. Two features of one type and one of
        // another give counts of 2 and 1: three names are signalled here, two types below.
        ++contentCounts_[type];
        chosen.append(feature);
        emit signalFeatureFound(QString::fromStdU16String(feature->GetName()));
    }
    QList<int> types = contentCounts_.keys();
    // Sorted, so that the types are announced in the same order however the plug-in lists its
    // features.
    std::sort(types.begin(), types.end());
    for (int type : types)
        emit signalContentFeatureFound(type);
}

void AcquisitionThread::FeatureDone(int contentType)
{
    const auto found = contentCounts_.find(contentType);
    // Types that the filter did not count are ignored.
    if (found == contentCounts_.end())
        return;
    // Compares with exactly 0, because run passes the chosen features once more at the end. The
    // count then sinks below zero, and a type is not signalled twice.
    if (--found.value() == 0)
        emit signalContentFeatureAcquired(contentType);
}

int OnPreAcquisitionOptions(
    const char16_t* title, const char16_t* shortDescription, PluginManager::PreAcquisitionQuestion* questions, unsigned count)
{
    AcquisitionThread* thread = AcquisitionThread::Current();
    // Stays false when nothing is connected to the signal, so a question that was not shown counts
    // as declined.
    bool accept = false;
    // The examiner may take a while: nothing this thread wrote waits uncommitted meanwhile.
    AcquisitionHandler::Instance()->EndWrites();
    // Has to block until the GUI thread has answered: the flag lies on this stack frame, and the
    // answers are written into the plug-in's own array.
    emit thread->signalShowPreAcquisitionOptions(ToQString(title), ToQString(shortDescription), questions, count, &accept);
    // Takes the features of the questions answered with yes; a question may come without one. With
    // a count of 0 the array is not read.
    for (unsigned i = 0; i < count; ++i)
        if (questions[i].answer && questions[i].feature)
            thread->extraFeatures_.append(questions[i].feature);
    thread->abort_ = !accept;
    return accept ? 0 : 1;
}

} // namespace Acquisition
