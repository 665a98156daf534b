#pragma once

#include "mvc/update/UpdateEnvironment.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class QNetworkAccessManager;
class QNetworkReply;

namespace Ui {
class UpdateForm;
}

// The updater an update leaves behind: the close flow starts it, detached, once the program's close has been
// accepted, and discards it when the close is refused.
struct UpdaterCommand {
    QString program;
    QStringList arguments;
};

// The dialog that asks the update server whether a newer version exists, downloads its archive over https from
// that server only, checks the archive's digest and Ed25519 signature, acknowledges the download, unpacks the
// archive on a worker thread into a private folder and leaves the updater of the archive pending for the close.
class Update : public QDialog {
    Q_OBJECT

public:
    // The private work folder is made inside `temporaryFolder` when a checked archive is to be written.
    Update(const QString& temporaryFolder, const QString& softwareId, QWidget* parent = nullptr);
    Update(const QString& temporaryFolder, const QString& softwareId, UpdateEnvironment environment, QWidget* parent = nullptr);
    // Stops and joins an unpacking; removes the private folder unless an updater is pending.
    ~Update() override;

    const std::optional<UpdaterCommand>& GetPendingUpdater() const;
    // The close was refused: the updater is forgotten and its folder removed.
    void DiscardPendingUpdater();

    // Escape and the title-bar close cancel the update as the Cancel button does, so that no update goes on
    // out of sight.
    void reject() override;

signals:
    void signalCloseApplication();

private slots:
    void OnRelpyFinished(QNetworkReply* reply);
    // 0 when the archive was unpacked, 1 when it failed or was refused.
    void OnExtractFinished(int result);
    void OnDataReadProgress(qint64 received, qint64 total);
    void on_pushButtonCancel_clicked();

private:
    void SendQuery();
    void SendRequest(const QUrl& address);
    // A request that failed or was never sent (no reply).
    void HandleFailedRequest(const QNetworkReply* reply);
    void HandleAnswer(const QString& answer);
    void HandleArchive(const QByteArray& body);
    void HandleSignature(QNetworkReply& reply);
    void RefuseArchive();
    void SendAcknowledgement();
    bool SaveArchive(const QByteArray& archive);
    bool MakeWorkFolder();
    void StartExtraction();
    void InstallUpdater();
    void ShowExtractionFailure();
    void JoinExtraction();
    void RemoveWorkFolder();

    std::unique_ptr<Ui::UpdateForm> form;
    // The private folder (mode 0700) that holds the archive, the extraction folder and the updater.
    QString workFolder;
    bool canceled = false;
    bool downloading = false;
    bool archiveSaved = false;
    QString expectedMd5;
    QString softwareId;
    QNetworkAccessManager* networkAccessManager = nullptr;
    std::thread extraction;
    std::optional<UpdaterCommand> updaterCommand;
    QString extractionFolder;

    UpdateEnvironment environment;
    QString temporaryFolder;
    // The server that answered the query: the archive and its signature come from its host and port only.
    QUrl queriedServer;
    QUrl archiveAddress;
    QByteArray archiveBody;
    bool fetchingSignature = false;
    std::atomic<bool> stopExtraction { false };
};
