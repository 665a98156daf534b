#pragma once

#include <QString>
#include <QtGlobal>

namespace Acquisition {

// What the session callback tables need of the acquisition manager: its log switches, the relays of a
// plug-in's progress and questions to the examiner's side, and the request to stop the running worker.
// The entries call these on the worker thread that runs the plug-in; each question returns once the
// examiner has answered.
class IAcquisitionManager {
public:
    virtual ~IAcquisitionManager();

    virtual bool IsPluginLogs() = 0;
    virtual bool IsSerialLogs() = 0;
    virtual void EnableCancel(bool enable) = 0;
    virtual void OnRequestPin(int* abort, int triesLeft, QString* pin) = 0;
    virtual void OnRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk) = 0;
    // passwordLength 0 accepts any text.
    virtual void OnRequestPassword(int* abort, const QString& info, QString* password, uint passwordLength) = 0;
    virtual void OnShowMessage(const QString& caption, const QString& message, bool wait) = 0;
    // Leaves isEnoughSpace as it is when the disk of casePath has room for estimatedSize, else sets it to 0.
    virtual void OnCheckFreeSpace(qint64 estimatedSize, const QString& casePath, int* isEnoughSpace) = 0;
    virtual void slotOnProgress(int progress, QString progressText, QString topicText, QString detailsText) = 0;
    virtual void slotOnTotalProgress(int progress) = 0;
    virtual void slotCaseIsEmpty() = 0;
    // Asks the running acquisition or import to stop.
    virtual void Abort() = 0;
};

} // namespace Acquisition
