#pragma once

#include "autodetect/DeviceInfo.h"
#include "model/records/AcquisitionResult.h"
#include "model/records/CaseInfo.h"
#include "model/records/SearchResult.h"
#include "mvc/BookmarkData.h"
#include "mvc/GridModel.h"
#include "mvc/MessageIcon.h"
#include "pluginmanager/contract/InternalInfo.h"
#include "pluginmanager/contract/Status.h"
#include "tests/mvc/support/CallText.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QMutex>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTime>
#include <QVector>

#include <atomic>

namespace Model {
class DatabaseModel;
}
namespace PluginManager {
struct PreAcquisitionQuestion;
}

// The calls that the fake controller's objects take from the view, in the order they came, from any thread.
class CallLog {
public:
    void Note(const QString& line);
    QStringList Lines() const;
    void Clear();

private:
    mutable QMutex lock_;
    QStringList lines_;
};

// Notes each slot call as its role's name, the slot's name and its arguments ("model slotSetSelected 3").
class FakeRole {
public:
    FakeRole(const char* role, CallLog& log)
        : role_(QString::fromLatin1(role))
        , log_(log)
    {
    }

protected:
    template <typename... Args> void Record(const char* slot, const Args&... args)
    {
        log_.Note(role_ + QLatin1Char(' ') + CallLine(slot, args...));
    }

private:
    const QString role_;
    CallLog& log_;
};

// Each fake below stands in for one object of the controller: it has the signals that reach the view, declared as
// the real class declares them, and slots that note the view's signals that reach it. Tests emit the signals.

class FakeDeviceManager : public QObject {
    Q_OBJECT

signals:
    void signalAppearedDevice(Autodetect::DeviceInfo device);
    void signalDisappearedDevice(Autodetect::DeviceInfo device);
};

class FakeAcquisitionManager : public QObject, public FakeRole {
    Q_OBJECT

public:
    explicit FakeAcquisitionManager(CallLog& log)
        : FakeRole("acquisition", log)
    {
    }

    // Called on a worker thread: the worker waits while this object, on its own thread, asks the view.
    void AskPreAcquisitionOptions(
        QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* questions, uint size, bool* accept);

signals:
    void signalUpdateElapsedTimeAcquisition(QTime aTime);
    void signalAcquisitionCompleted(
        PluginManager::Status status, QString result, QString action, QString advice, QString timerStr);
    void signalFeatureFound(QString featureName);
    void signalFeatureAcquired(int index);
    void signalContentFeatureAcquired(int type);
    void signalFeatureFailed(int index);
    void signalOnProgress(int progress, QString progressText, QString topicText, QString detailsText);
    void signalOnTotalProgress(int progress);
    void signalEnableCancel(bool value);
    void signalRequestPin(int* abort, int triesLeft, QString* pin);
    void signalRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk);
    void signalRequestPassword(int* abort, QString info, QString* password, uint passwordLength);
    void signalShowMessageWithWait(QString caption, QString message, bool wait);
    void signalShowPreAcquisitionOptions(
        QString title, QString shortDescription, PluginManager::PreAcquisitionQuestion* optionsText, uint size, bool* accept);
    void signalCaseIsEmpty();
    void signalCheckFreeSpace(qint64 estimatedSize, QString casePath, int& isEnoughSpace);

public slots:
    void slotDeviceSelected(Autodetect::DeviceInfo deviceInfo);
};

class FakeCaseModel : public QObject, public FakeRole {
    Q_OBJECT

public:
    explicit FakeCaseModel(CallLog& log);

signals:
    void signalModelClosed();
    void signalContentFeatureFound(int featureType);
    void signalContentFeatureLoaded(int featureType);
    void signalModelOpened(Model::DatabaseModel* model);
    void signalModelAboutToOpen();
    void signalCaseCreated(QString filePath);
    void signalCaseOpened(QString filePath);
    void signalGridModelsChanged(const QVector<ModelViewController::GridModel>& grids);
    void signalGraphicsModelsChanged(int index, int count, int id, QPixmap pixmap, QString labelText, int nodeType);
    void signalGraphicsModelsBeginChanging(int count);
    void signalGraphicsModelsEndChanging();
    void signalMultimediaModelsChanged(int index, int count, int id, QPixmap pixmap, QString labelText, int nodeType);
    void signalMultimediaModelsBeginChanging(int count);
    void signalMultimediaModelsEndChanging();
    void signalRecoveredDataModelsChanged(int index, int count, int id, QPixmap pixmap, QString labelText, int nodeType);
    void signalRecoveredDataModelsBeginChanging(int count);
    void signalGoogleEarthDataModelsBeginChanging(int count);
    void signalRecoveryModelsEndChanging();
    void signalInternalInfoLoaded(PluginManager::InternalInfo internalInfo);
    void signalExtendedViewDataChanged(QByteArray data, int cellType);
    void signalAfterCreateCase();
    void signalCreateCaseProgress(int index, QString progresstext);
    void signalBookmarkAdded(Model::BookmarkData bookmark);
    void signalBookmarksLoaded(QVector<Model::BookmarkData> bookmarks);
    void signalDeleteBookmarkView(QVector<int> rows);
    void signalAcquisitionResultLoaded(Model::AcquisitionResult acquisitionResult);
    void signalOnShowCaseInfo(Model::CaseInfo caseInfo, QHash<QString, int> columnsLength);
    void signalPropertiesLoaded(QList<QHash<QString, QString>> properties);
    void signalSearchItemFound(Model::SearchResult result, int id);
    void signalCurrentGridChanged(int featureIndex, int gridIndex, int row, int col);
    void signalCurrentGraphicsChanged(int featureIndex, int graphicIndex);
    void signalCurrentMultimediaChanged(int featureIndex, int multimediaIndex);
    void signalCurrentRecoveredDataChanged(int featureIndex, int recoveredDataIndex);
    void signalExportGraphicsBegin(int count);
    void signalExportGraphicsProgress(int index, int count);
    void signalExportMultimediasBegin(int count);
    void signalExportMultimediasProgress(int index, int count);
    void signalExportRecoveredDataBegin(int count);
    void signalExportRecoveredDataProgress(int index, int count);
    void signalCaseCorrupted();
    void signalShowMessage(
        QString caption, QString text, ModelViewController::MessageIcon icon = ModelViewController::MessageIcon::Information);
    void signalSendBinaryStreamForRecoveryViewer(QByteArray data);
    void signalSendBinaryDataStrimOnEncodingChanged(QByteArray data);
    void signalGoogleEarthDataModelsChanged(QString kml);
    void signalGraphicViewPageLoaded(int index, int count);
    // The gallery's page requests, which the view's signals pass on as they are; noted when they come.
    void signalLoadNextPage();
    void signalLoadPrevPage();

public slots:
    void slotSetSelected(int index);
    void slotOnShowCaseInfo();
    void slotCaseInfoChanged(const Model::CaseInfo& caseInfo);
    void slotSearchResultCurrentIndexChanged(int id);
    void slotBookmarkCurrentIndexChanged(int index);
    void slotOnBookmarkEdit(int index);
    void slotDeleteBookmark(const QVector<int>& indexes);
    void slotDeleteAllBookmarks();
    void slotAddGraphicsToBookmark(int id);
    void slotExportGraphicItem(int id);
    void slotExportAllGraphics();
    void slotExportAllMultimedias();
    void slotExportAllRecoveredData();
    void slotOpenFileWith(int id);
    void slotOpenFileWithRecoveryDataViewer(int id);
    void slotOnGetBinaryStreamForRecoveryViewer();
};

class FakeSearchManager : public QObject {
    Q_OBJECT

signals:
    void signalAborted();
    void signalFinished();
    void signalOnProgress(int percent);
};

// A thread, as the export manager is: each run reports its progress texts from its own thread and ends, and its end is
// the finished() that the view takes as the export's end; the view then reads the outcome through GetErrorText.
class FakeExportManager : public QThread, public FakeRole {
    Q_OBJECT

public:
    // What the following runs do: report the texts, wait for the abort when told, and end with the error text (empty
    // for a success).
    struct Script {
        QStringList progressTexts;
        QString errorText;
        bool untilAborted = false;
    };

    explicit FakeExportManager(CallLog& log)
        : FakeRole("export", log)
    {
    }
    ~FakeExportManager() override;

    // Set while no run is going.
    void SetScript(Script script);
    // Starts a run, as the controller starts the export thread.
    void Export();
    QString GetErrorText() const;

signals:
    void signalOnProgressExport(QString text);

public slots:
    void slotOnAbortExport();

protected:
    void run() override;

private:
    Script script_;
    std::atomic_bool aborted_ { false };
};

// A thread, as the case validator is: each run reports its progress, may hold before its outcome until released
// or cancelled, and ends as the real one does: one result, nothing after a cancel, or the corrupted-case report
// (blocking queued to the view) followed by the request to close the case, which the log notes as it is emitted.
class FakeCaseValidator : public QThread, public FakeRole {
    Q_OBJECT

public:
    enum class Outcome { Good, Bad, Corrupted };
    struct Script {
        QVector<int> progress;
        Outcome outcome = Outcome::Good;
        bool holdBeforeOutcome = false;
    };

    explicit FakeCaseValidator(CallLog& log);
    ~FakeCaseValidator() override;

    // Set while no run is going.
    void SetScript(Script script);
    // Lets a held run go on to its outcome.
    void Release();

signals:
    void signalBadHash();
    void signalGoodHash();
    void signalCaseCorrupted();
    void signalCloseCaseWithoutSave();
    void signalSetProgress(int progress);

public slots:
    void slotOnCancelValidate();

protected:
    void run() override;

private:
    Script script_;
    std::atomic_bool cancelled_ { false };
    std::atomic_bool released_ { false };
};
