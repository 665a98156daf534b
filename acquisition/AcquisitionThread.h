#pragma once

#include "acquisition/AcquisitionMetaTypes.h"
#include "pluginmanager/contract/ConnectionInfo.h"
#include "pluginmanager/contract/PluginInterfaces.h"
#include "pluginmanager/contract/Status.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>
#include <memory>

namespace PluginManager {
class ASession;
}

namespace Acquisition {

// One acquisition of one device on a worker thread: session, plug-in instance, the examiner's
// pre-acquisition answers, the features of the chosen mode, connect, properties, features, disconnect.
// Every failure ends in the status record, which the manager reads once the thread has finished.
class AcquisitionThread : public QThread {
    Q_OBJECT

public:
    using FeatureList = QVector<PluginManager::IFeature*>;

    static constexpr int ModeAllData = 0;
    static constexpr int ModeTextualData = 1;

    explicit AcquisitionThread(QObject* parent = nullptr);
    ~AcquisitionThread() override;

    void SetPluginId(int pluginId);
    void SetConnectionInfo(PluginManager::ConnectionInfo connection);
    void SetMode(int mode);
    PluginManager::Status GetStatus() const;
    // Asks the run to stop; safe from any thread while the run frees its session.
    void Abort();

    void AcquireFeatures(const FeatureList& chosen);
    void FilterFeatures(const FeatureList& all, FeatureList& chosen);
    void FeatureDone(int contentType);

    // The thread whose pre-acquisition callback is running: the last one constructed.
    static AcquisitionThread* Current();

signals:
    void signalAcquisitionIsAboutToStart(int pluginId);
    void signalFeatureFound(QString featureName);
    void signalContentFeatureFound(int type);
    void signalFeatureAcquired(int i);
    void signalContentFeatureAcquired(int type);
    void signalFeatureFailed(int i);
    void signalOnProgress(int progress, QString progressText, QString topicText, QString detailsText);
    void signalDisconnected();
    void signalPropertiesAcquired();
    void signalShowPreAcquisitionOptions(
        QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* optionsText, uint size, bool* accept);

protected:
    void run() override;

    // The outcome of a run that never reached a session's own record.
    static PluginManager::Status InitializationFailure();
    // Clears the abort request and forgets the last outcome.
    void BeginRun();
    // A run ending without its session's record fails instead of passing for a success.
    void FailUnlessStatusTaken();
    // Session handling shared with the import thread; the lock keeps Abort off a session being freed.
    void SetSession(PluginManager::ASession* session);
    PluginManager::ASession* GetSession() const;
    // Never throws: it also runs while a failure is handled.
    void FreeSession();
    // Copies the session's record into the status.
    void TakeSessionStatus();
    void SetStatus(const PluginManager::Status& status);
    void WriteSessionStatus(int32_t code, const char16_t* error, const char16_t* action, const char16_t* advice);

    std::atomic<bool> abort_ { false };
    int pluginId_ = 0;

private:
    friend int OnPreAcquisitionOptions(const char16_t* title, const char16_t* shortDescription,
        PluginManager::PreAcquisitionQuestion* questions, unsigned count);

    void Acquire(PluginManager::AcquisitionPlugin* plugin, FeatureList& chosen);
    void Disconnect(PluginManager::AcquisitionPlugin* plugin);
    void ThrowWhenAborted();

    int mode_ = ModeAllData;
    mutable QMutex statusLock_;
    PluginManager::Status status_;
    bool statusTaken_ = false;
    QHash<int, int> contentCounts_;
    mutable QMutex sessionLock_;
    PluginManager::ASession* session_ = nullptr;
    std::shared_ptr<PluginManager::ConnectionInfo> connection_;
    FeatureList extraFeatures_;
};

// Handed to the loader for the plug-in's pre-acquisition questions; 1 stops the acquisition, 0 goes on.
int OnPreAcquisitionOptions(
    const char16_t* title, const char16_t* shortDescription, PluginManager::PreAcquisitionQuestion* questions, unsigned count);

} // namespace Acquisition
