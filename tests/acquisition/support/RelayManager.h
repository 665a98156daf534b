#pragma once

#include "acquisition/IAcquisitionManager.h"
#include "tests/support/TestApplication.h"

#include <QCoreApplication>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <functional>

namespace ModelViewController {
class IView;
}

// An acquisition manager for the callback tables' tests: it relays the questions to a view through
// blocking queued connections, as the controller wires the real one, and notes the rest.
class RelayManager : public QObject, public Acquisition::IAcquisitionManager {
    Q_OBJECT

public:
    explicit RelayManager(ModelViewController::IView* view);

    void SetLogs(bool pluginLogs, bool serialLogs);
    // Makes every relay throw, as a manager whose signal fails would.
    void SetFailing(bool failing);
    // One line per relayed report, such as "progress 5|a||", "total 42", "cancel 1", "empty", "abort".
    QStringList Reports() const;
    int AbortCount() const;

    bool IsPluginLogs() override;
    bool IsSerialLogs() override;
    void EnableCancel(bool enable) override;
    void OnRequestPin(int* abort, int triesLeft, QString* pin) override;
    void OnRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk) override;
    void OnRequestPassword(int* abort, const QString& info, QString* password, uint passwordLength) override;
    void OnShowMessage(const QString& caption, const QString& message, bool wait) override;
    void OnCheckFreeSpace(qint64 estimatedSize, const QString& casePath, int* isEnoughSpace) override;
    void slotOnProgress(int progress, QString progressText, QString topicText, QString detailsText) override;
    void slotOnTotalProgress(int progress) override;
    void slotCaseIsEmpty() override;
    void Abort() override;

signals:
    void signalRequestPin(int* abort, int triesLeft, QString* pin);
    void signalRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk);
    void signalRequestPassword(int* abort, QString info, QString* password, uint passwordLength);
    void signalShowMessageWithWait(QString caption, QString message, bool wait);
    void signalCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace);

private:
    void Report(const QString& line);
    void ThrowWhenFailing() const;

    mutable QMutex lock_;
    QStringList reports_;
    int aborts_ = 0;
    bool pluginLogs_ = false;
    bool serialLogs_ = false;
    bool failing_ = false;
};

// Runs work on a worker thread while the calling thread handles events, so that blocking queued
// connections to objects of the calling thread are answered; returns when the work has ended.
void RunOnWorker(const std::function<void()>& work);
