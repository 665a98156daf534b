/*
 * Runs acquisitions and imports on worker threads and passes on what they report through its own
 * signals. A start stores the case, makes the case and itself known to the callback handler,
 * connects a new worker, sets running_ and then starts clock and thread. The finished slot stops
 * the clock, reads the worker's status, announces the outcome and clears running_. Worker signals
 * arrive on the GUI thread, while the plug-in's questions come as direct calls on the worker's
 * side and take their answers back through pointers.
 */
#include "acquisition/AcquisitionManager.h"

#include "acquisition/AcquisitionHandler.h"
#include "acquisition/AcquisitionThread.h"
#include "acquisition/ImportHandler.h"
#include "acquisition/ImportThread.h"
#include "platform/sync/WaitUntil.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "pluginmanager/contract/Exception.h"

#include <stdexcept>

namespace Acquisition {

namespace {

    QString ToQString(const std::u16string& text)
    {
        return QString::fromStdU16String(text);
    }

} // namespace

AcquisitionManager::AcquisitionManager(QObject* parent, std::unique_ptr<ElapsedClock> clock)
    : QObject(parent)
    , elapsedTime_(0, 0)
    , elapsedTimer_(clock ? std::move(clock) : std::make_unique<SecondsClock>())
{
    TRACE_METHOD("Acquisition::AcquisitionManager::AcquisitionManager");
    // Comes before the connections, because Qt cannot queue an argument of a type it does not
    // know.
    RegisterMetaTypes();
    // Without ticks the durations would stay at 00:00:00, so a failed connection ends the
    // construction.
    if (!connect(elapsedTimer_.get(), &ElapsedClock::signalTick, this, &AcquisitionManager::slotUpdateElapsedTimeAcquisition)) {
        Tracer::PrintError("Error connecting elapsedTimer_");
        throw std::runtime_error("Error connecting elapsedTimer_");
    }
}

AcquisitionManager::~AcquisitionManager()
{
    TRACE_METHOD("Acquisition::AcquisitionManager::~AcquisitionManager");
    // Set before the workers are told to stop, so that a question asked while they wind down is
    // cancelled at once and opens no dialog.
    closing_ = true;
    elapsedTimer_->Stop();
    // Both kinds of worker are handled through their common base. A pointer is null when no run of
    // that kind was started.
    for (AcquisitionThread* worker :
        { static_cast<AcquisitionThread*>(acquisitionThread_.get()), static_cast<AcquisitionThread*>(importThread_.get()) }) {
        if (!worker)
            continue;
        // No outcome is reported any more, and unanswered pre-acquisition questions count as declined.
        worker->disconnect(this);
        // The worker may be held in a blocking call to the GUI thread. A plain wait would then
        // leave both waiting for each other, so events are processed meanwhile.
        Platform::JoinThread(
            *worker, [worker] { worker->Abort(); }, QEventLoop::AllEvents);
    }
    // Follows the joins, because the entries still need a manager for as long as a plug-in is
    // running.
    AcquisitionHandler::Instance()->ForgetManager(this);
}

void AcquisitionManager::SetLogs(bool pluginLogs, bool serialLogs)
{
    pluginLogs_ = pluginLogs;
    serialLogs_ = serialLogs;
}

bool AcquisitionManager::StartAcqusitionAllData(Model::DatabaseModel* database)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::StartAcqusitionAllData");
    // Tested before database_ is replaced, so that a refused start leaves the case of the current
    // run in place.
    if (running_)
        return false;
    database_ = database;
    return StartAcqusition(AcquisitionThread::ModeAllData);
}

bool AcquisitionManager::StartAcqusitionTextualData(Model::DatabaseModel* database)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::StartAcqusitionTextualData");
    if (running_)
        return false;
    database_ = database;
    return StartAcqusition(AcquisitionThread::ModeTextualData);
}

// Serves both modes. A refused start returns before the handler, the clock or running_ is touched.
bool AcquisitionManager::StartAcqusition(int mode)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::StartAcqusition");
    if (!database_)
        return false;
    // Asks the thread itself as well as running_, because the assignment below can destroy the
    // previous thread object, and Qt ends the program when a QThread is destroyed while running.
    if (acquisitionThread_ && acquisitionThread_->isRunning())
        return false;
    const std::shared_ptr<AcquisitionHandler> handler = AcquisitionHandler::Instance();
    // Set before the thread starts, since the plug-in may call the table as soon as its session is
    // being created.
    handler->SetModel(database_);
    handler->SetManager(this);

    acquisitionThread_ = std::make_shared<AcquisitionThread>();
    AcquisitionThread* worker = acquisitionThread_.get();
    // The signal is emitted from the worker's thread while this object lives on the GUI thread, so
    // the automatic connection queues it and the slot runs on the GUI thread.
    connect(worker, &QThread::finished, this, &AcquisitionManager::slotAcqusitionThreadFinished);
    ConnectWorker(worker);
    // Blocking, because the worker sends pointers to the questions and to a local flag, and reads
    // both as soon as the emit returns.
    connect(worker, &AcquisitionThread::signalShowPreAcquisitionOptions, this, &AcquisitionManager::slotShowPreAcquisitionOptions,
        Qt::BlockingQueuedConnection);

    running_ = true;
    // The worker receives its own copies, so selecting another device during the run takes effect
    // at the next start.
    worker->SetPluginId(selectedDevice_.GetPluginId());
    worker->SetConnectionInfo(selectedDevice_.GetConnectionInfo());
    worker->SetMode(mode);
    // The clock times only an acquisition that really starts.
    elapsedTime_ = QTime(0, 0);
    // Ticks count up from the reset time, so the first one shows 00:00:01.
    elapsedTimer_->Start();
    worker->start(QThread::InheritPriority);
    return true;
}

bool AcquisitionManager::StartImportAllData(const QString& path, Model::DatabaseModel* database, int pluginId)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::StartImportAllData");
    if (running_)
        return false;
    database_ = database;
    if (!database_)
        return false;
    if (importThread_ && importThread_->isRunning())
        return false;
    ImportHandler handler;
    handler.SetModel(database_);
    handler.SetManager(this);
    handler.SetImportPath(path);

    importThread_ = std::make_shared<ImportThread>();
    ImportThread* worker = importThread_.get();
    connect(worker, &QThread::finished, this, &AcquisitionManager::slotImportThreadFinished);
    ConnectWorker(worker);

    running_ = true;
    // The plug-in is the caller's choice here; the selected device plays no part in an import.
    worker->SetPluginId(pluginId);
    worker->SetImportPath(path);
    // Imports are timed like acquisitions, so that their completion carries their own duration.
    elapsedTime_ = QTime(0, 0);
    elapsedTimer_->Start();
    worker->start(QThread::InheritPriority);
    return true;
}

void AcquisitionManager::ConnectWorker(AcquisitionThread* worker)
{
    // These connections are queued: the worker goes on without waiting, and the slots run in the
    // order of emission.
    connect(worker, &AcquisitionThread::signalFeatureAcquired, this, &AcquisitionManager::slotFeatureAcquired);
    connect(worker, &AcquisitionThread::signalContentFeatureAcquired, this, &AcquisitionManager::slotContentFeatureAcquired);
    connect(worker, &AcquisitionThread::signalFeatureFailed, this, &AcquisitionManager::slotFeatureFailed);
    connect(worker, &AcquisitionThread::signalFeatureFound, this, &AcquisitionManager::slotFeatureFound);
    connect(worker, &AcquisitionThread::signalContentFeatureFound, this, &AcquisitionManager::slotContentFeatureFound);
    connect(worker, &AcquisitionThread::signalOnProgress, this, &AcquisitionManager::slotOnProgress);
    // The thread waits while the case model reads the properties it wrote: what it reports next still comes after
    // them, and its writes, each row taking the case's lock again at once, do not hold the reads off.
    connect(worker, &AcquisitionThread::signalPropertiesAcquired, this, &AcquisitionManager::slotPropertiesAcquired,
        Qt::BlockingQueuedConnection);
    // Blocking, so that directly connected receivers have finished preparing before the worker
    // goes on to contact the device.
    connect(worker, &AcquisitionThread::signalAcquisitionIsAboutToStart, this, &AcquisitionManager::slotAcquisitionIsAboutToStart,
        Qt::BlockingQueuedConnection);
}

// Called from the GUI thread and also, after a cancelled question, from the thread the plug-in
// asked on. Both workers are told without finding out which one runs; for an acquisition that has
// ended this merely sets its flag, since its session is gone.
void AcquisitionManager::Abort()
{
    TRACE_METHOD("Acquisition::AcquisitionManager::Abort");
    if (acquisitionThread_)
        acquisitionThread_->Abort();
    if (importThread_)
        importThread_->Abort();
}

bool AcquisitionManager::IsAcquisitionRunning() const
{
    return running_;
}

bool AcquisitionManager::IsPluginLogs()
{
    TRACE_METHOD("Acquisition::AcquisitionManager::IsPluginLogs");
    return pluginLogs_;
}

bool AcquisitionManager::IsSerialLogs()
{
    TRACE_METHOD("Acquisition::AcquisitionManager::IsSerialLogs");
    return serialLogs_;
}

void AcquisitionManager::EnableCancel(bool value)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::EnableCancel");
    emit signalEnableCancel(value);
}

void AcquisitionManager::OnRequestPin(int* abort, int triesLeft, QString* pin)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::OnRequestPin");
    // The callback entry reacts to 1 by calling Abort, so closing also stops a plug-in that keeps
    // asking. Otherwise the answer must be in place when the emit returns, which takes a blocking
    // connection to a receiver on another thread.
    if (closing_)
        *abort = 1;
    else
        emit signalRequestPin(abort, triesLeft, pin);
}

void AcquisitionManager::OnRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::OnRequestPuk");
    // As for the PIN, with one flag for both answers.
    if (closing_)
        *abort = 1;
    else
        emit signalRequestPuk(abort, triesLeft, pin, puk);
}

void AcquisitionManager::OnRequestPassword(int* abort, const QString& info, QString* password, uint passwordLength)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::OnRequestPassword");
    if (closing_)
        *abort = 1;
    else
        emit signalRequestPassword(abort, info, password, passwordLength);
}

void AcquisitionManager::OnShowMessage(const QString& caption, const QString& message, bool wait)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::OnShowMessage");
    // A message brings no answer back, so while closing it is dropped and the worker goes on.
    if (!closing_)
        emit signalShowMessageWithWait(caption, message, wait);
}

void AcquisitionManager::OnCheckFreeSpace(qint64 estimatedSize, const QString& casePath, int* isEnoughSpace)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::OnCheckFreeSpace");
    // The signal takes the caller's own variable by reference. While closing, that variable keeps
    // the value the caller gave it.
    if (!closing_)
        emit signalCheckFreeSpace(estimatedSize, casePath, *isEnoughSpace);
}

void AcquisitionManager::slotDeviceSelected(Autodetect::DeviceInfo deviceInfo)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::slotDeviceSelected");
    selectedDevice_ = deviceInfo;
}

// Shows counted ticks: 3725 of them give 01:02:05.
QString AcquisitionManager::ElapsedText() const
{
    return elapsedTime_.toString(QStringLiteral("hh:mm:ss"));
}

void AcquisitionManager::slotAcqusitionThreadFinished()
{
    TRACE_METHOD("Acquisition::AcquisitionManager::slotAcqusitionThreadFinished");
    // Stopped before the signals, because a receiver may open a dialog whose event loop would let
    // the ticks go on.
    elapsedTimer_->Stop();
    // The pointer still leads to the worker that finished, since starts are refused while running_
    // is set.
    const PluginManager::Status status = acquisitionThread_->GetStatus();
    Model::AcquisitionResult result;
    result.action = ToQString(status.GetAction());
    result.result = ToQString(status.GetError());
    result.advice = ToQString(status.GetAdvice());
    result.duration = ElapsedText();
    try {
        // Goes out by reference, so a directly connected receiver may change the texts, and the
        // completion signal below then carries the changed ones. A plug-in exception from a
        // receiver is logged so that the completion is still announced.
        emit signalAddAcquisitionResult(result);
    } catch (const PluginManager::Exception& error) {
        Tracer::PrintError("Catch Exception%s", error.what());
    }
    emit signalAcquisitionCompleted(status, result.result, result.action, result.advice, result.duration);
    // Cleared last: during the completion signal the manager still counts as running, and a start
    // made directly from a receiver is refused.
    running_ = false;
}

void AcquisitionManager::slotImportThreadFinished()
{
    TRACE_METHOD("Acquisition::AcquisitionManager::slotImportThreadFinished");
    elapsedTimer_->Stop();
    const PluginManager::Status status = importThread_->GetStatus();
    // An import is reported by this signal alone; no acquisition result is added for it.
    emit signalAcquisitionCompleted(
        status, ToQString(status.GetError()), ToQString(status.GetAction()), ToQString(status.GetAdvice()), ElapsedText());
    running_ = false;
}

void AcquisitionManager::slotAcqusitionThreadTerminated()
{
    TRACE_METHOD("Acquisition::AcquisitionManager::slotAcqusitionThreadTerminated");
    running_ = false;
}

void AcquisitionManager::slotFeatureFound(QString featureName)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::slotFeatureFound");
    emit signalFeatureFound(featureName);
}

void AcquisitionManager::slotContentFeatureFound(int type)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::slotContentFeatureFound");
    emit signalContentFeatureFound(type);
}

void AcquisitionManager::slotFeatureAcquired(int index)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::slotFeatureAcquired");
    emit signalFeatureAcquired(index);
}

void AcquisitionManager::slotContentFeatureAcquired(int type)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::slotContentFeatureAcquired");
    emit signalContentFeatureAcquired(type);
}

// Reached in two ways: queued on the GUI thread from the worker's signal, and called directly on
// the plug-in's thread by the progress entry. It therefore works without touching any member.
void AcquisitionManager::slotOnProgress(int progress, QString progressText, QString topicText, QString detailsText)
{
    emit signalOnProgress(progress, progressText, topicText, detailsText);
}

void AcquisitionManager::slotOnTotalProgress(int progress)
{
    emit signalOnTotalProgress(progress);
}

void AcquisitionManager::slotFeatureFailed(int index)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::slotFeatureFailed");
    emit signalFeatureFailed(index);
}

// The worker stands still until this returns, so directly connected receivers finish reading
// before it writes again.
void AcquisitionManager::slotPropertiesAcquired()
{
    emit signalPropertiesAcquired();
}

void AcquisitionManager::slotAcquisitionIsAboutToStart(int pluginID)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::slotAcquisitionIsAboutToStart");
    emit signalAcquisitionIsAboutToStart(pluginID);
}

// The pointers lead to memory that is sure to be valid while the worker is blocked. Receivers must
// fill in the answers and accept before they return, and must not keep the pointers.
void AcquisitionManager::slotShowPreAcquisitionOptions(
    QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* optionsText, uint size, bool* accept)
{
    TRACE_METHOD("Acquisition::AcquisitionManager::slotShowPreAcquisitionOptions");
    emit signalShowPreAcquisitionOptions(title, shortDescription, optionsText, size, accept);
}

void AcquisitionManager::slotUpdateElapsedTimeAcquisition()
{
    // QTime wraps at midnight: the tick after 23:59:59 gives 00:00:00, so a run longer than a day
    // starts again from zero.
    elapsedTime_ = elapsedTime_.addSecs(1);
    emit signalUpdateElapsedTimeAcquisition(elapsedTime_);
}

void AcquisitionManager::slotCaseIsEmpty()
{
    emit signalCaseIsEmpty();
}

} // namespace Acquisition
