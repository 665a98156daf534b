#pragma once

#include "acquisition/AcquisitionMetaTypes.h"
#include "acquisition/ElapsedClock.h"
#include "acquisition/IAcquisitionManager.h"
#include "autodetect/DeviceInfo.h"
#include "model/DatabaseModel.h"
#include "model/records/AcquisitionResult.h"
#include "pluginmanager/contract/Status.h"

#include <QObject>
#include <QString>
#include <QTime>

#include <atomic>
#include <memory>

namespace Acquisition {

class AcquisitionThread;
class ImportThread;

// The controller's single entry to acquisitions and imports. Lives on the GUI thread: starts one worker at
// a time, times it, relays its signals and the plug-in's questions, and emits the outcome when it ends.
class AcquisitionManager : public QObject, public IAcquisitionManager {
    Q_OBJECT

public:
    // Runs are timed by the clock given, by real seconds (SecondsClock) without one.
    explicit AcquisitionManager(QObject* parent = nullptr, std::unique_ptr<ElapsedClock> clock = nullptr);
    // Asks a running worker to stop and waits for it while the GUI thread keeps answering its questions.
    ~AcquisitionManager() override;

    void SetLogs(bool pluginLogs, bool serialLogs);
    bool StartAcqusitionAllData(Model::DatabaseModel* database);
    bool StartAcqusitionTextualData(Model::DatabaseModel* database);
    bool StartImportAllData(const QString& path, Model::DatabaseModel* database, int pluginId);
    void Abort() override;
    bool IsAcquisitionRunning() const;

    // Called on the worker thread by the session callback tables.
    bool IsPluginLogs() override;
    bool IsSerialLogs() override;
    void EnableCancel(bool value) override;
    void OnRequestPin(int* abort, int triesLeft, QString* pin) override;
    void OnRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk) override;
    void OnRequestPassword(int* abort, const QString& info, QString* password, uint passwordLength) override;
    void OnShowMessage(const QString& caption, const QString& message, bool wait) override;
    void OnCheckFreeSpace(qint64 estimatedSize, const QString& casePath, int* isEnoughSpace) override;

signals:
    void signalAddAcquisitionResult(Model::AcquisitionResult& resultInfo);
    void signalUpdateElapsedTimeAcquisition(QTime aTime);
    void signalAcquisitionCompleted(
        PluginManager::Status status, QString result, QString action, QString advice, QString timerStr);
    void signalFeatureFound(QString featureName);
    void signalContentFeatureFound(int type);
    void signalFeatureAcquired(int index);
    void signalContentFeatureAcquired(int type);
    void signalFeatureFailed(int index);
    void signalOnProgress(int progress, QString progressText, QString topicText, QString detailsText);
    void signalOnTotalProgress(int progress);
    void signalEnableCancel(bool value);
    void signalPropertiesAcquired();
    void signalRequestPin(int* abort, int triesLeft, QString* pin);
    void signalRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk);
    void signalRequestPassword(int* abort, QString info, QString* password, uint passwordLength);
    void signalShowMessageWithWait(QString caption, QString message, bool wait);
    void signalAcquisitionIsAboutToStart(int pluginId);
    void signalShowPreAcquisitionOptions(
        QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* optionsText, uint size, bool* accept);
    void signalCaseIsEmpty();
    // Connected with a blocking queued connection, so that the receiver's answer reaches the reference.
    void signalCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace);

public slots:
    void slotDeviceSelected(Autodetect::DeviceInfo deviceInfo);
    void slotAcqusitionThreadFinished();
    void slotImportThreadFinished();
    void slotAcqusitionThreadTerminated();
    void slotFeatureFound(QString featureName);
    void slotContentFeatureFound(int type);
    void slotFeatureAcquired(int index);
    void slotContentFeatureAcquired(int type);
    void slotOnProgress(int progress, QString progressText, QString topicText, QString detailsText) override;
    void slotOnTotalProgress(int progress) override;
    void slotFeatureFailed(int index);
    void slotPropertiesAcquired();
    void slotAcquisitionIsAboutToStart(int pluginID);
    void slotShowPreAcquisitionOptions(
        QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* optionsText, uint size, bool* accept);
    void slotUpdateElapsedTimeAcquisition();
    void slotCaseIsEmpty() override;

private:
    bool StartAcqusition(int mode);
    // The signals that acquisition and import workers share.
    void ConnectWorker(AcquisitionThread* worker);
    QString ElapsedText() const;

    bool pluginLogs_ = false;
    bool serialLogs_ = false;
    bool running_ = false;
    // Set once the manager is going away: questions asked from then on are cancelled without being shown.
    std::atomic<bool> closing_ { false };
    Model::DatabaseModel* database_ = nullptr;
    Autodetect::DeviceInfo selectedDevice_;
    std::shared_ptr<ImportThread> importThread_;
    std::shared_ptr<AcquisitionThread> acquisitionThread_;
    QTime elapsedTime_;
    std::unique_ptr<ElapsedClock> elapsedTimer_;
};

} // namespace Acquisition
