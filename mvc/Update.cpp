/*
 * Runs an update as a chain of replies, each reply starting the next step: query, archive,
 * signature, acknowledgement, then unpacking and the updater's hand-over. OnRelpyFinished routes
 * replies by the flags downloading and fetchingSignature, so a step sets or clears them before it
 * calls SendRequest. The archive stays in memory until its digest and signature have been checked,
 * and it is unpacked only once the server has answered the acknowledgement with "deleted".
 * Unpacking runs on a worker thread that posts its result back to the dialog's thread. The flag
 * canceled turns replies and results that arrive late into no-ops.
 */
#include "mvc/Update.h"

#include "mvc/update/UpdateAddresses.h"
#include "mvc/update/UpdateArchive.h"
#include "mvc/update/UpdateChecks.h"
#include "platform/tracing/Tracer.h"
#include "platform/utils/QtFiles.h"
#include "ui_UpdateForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <exception>
#include <utility>

namespace {

const QString ArchiveName = QStringLiteral("upd.rar");
const QString UpdaterName = QStringLiteral("VelmoraUpdater.exe");
const QString ProgramName = QStringLiteral("QuenfelDuruz.exe");
// A longer id is cut to its first 36 characters, so one of 40 loses its last 4.
constexpr int SoftwareIdWidth = 36;

// No exception leaves a step of the dialog; the examiner sees none of them, the log keeps each.
template <typename Step> void RunLogged(Step&& step)
{
    try {
        step();
    } catch (const std::exception& error) {
        // An exception with an empty text still leaves a readable line in the log.
        Tracer::PrintError("%s", *error.what() != '\0' ? error.what() : "Unknown error");
    } catch (...) {
        Tracer::PrintError("Unknown error");
    }
}

// With the manual redirect policy a 3xx reply arrives without a network error, so the error code
// alone would let it pass as an answer. 302 gives true, 404 false; a reply without a status reads
// as 0 and gives false.
bool IsRedirect(const QNetworkReply& reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= 300 && status < 400;
}

// The returned temporary lives until the end of the calling statement, so its constData() may be
// passed to the tracer there but not kept.
QByteArray Utf8(const QString& text)
{
    return text.toUtf8();
}

// Reading and parsing the system's store takes long; it is read once per process.
const QList<QSslCertificate>& SystemAuthorities()
{
    static const QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    return authorities;
}

} // namespace

Update::Update(const QString& temporaryFolder, const QString& softwareId, QWidget* parent)
    : Update(temporaryFolder, softwareId, DefaultUpdateEnvironment(), parent)
{
}

Update::Update(const QString& temporaryFolder, const QString& softwareId, UpdateEnvironment environment, QWidget* parent)
    : QDialog(parent)
    , form(std::make_unique<Ui::UpdateForm>())
    , softwareId(softwareId.left(SoftwareIdWidth))
    , environment(std::move(environment))
    , temporaryFolder(temporaryFolder)
{
    // In this body the name environment means the parameter, which has already been moved from;
    // the member holds the value.
    form->setupUi(this);
    Tracer::PrintLevel1("Checking for updates");
    setWindowTitle(tr("Update.Title"));
    form->label->setText(tr("Update.Connecting"));
    form->pushButtonCancel->setText(tr("Update.Cancel"));
    form->progressBar->hide();
    setWindowFlags(Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // Comes last: it reads the members, and a refused address replaces the "connecting" text at
    // once.
    SendQuery();
}

Update::~Update()
{
    // Set before the join, so that the worker ends at its next check instead of unpacking to the
    // end. The join must precede the folder's removal and the end of the members, because the
    // worker writes into the one and uses the others.
    stopExtraction = true;
    JoinExtraction();
    if (!updaterCommand)
        RemoveWorkFolder();
}

const std::optional<UpdaterCommand>& Update::GetPendingUpdater() const
{
    return updaterCommand;
}

void Update::DiscardPendingUpdater()
{
    updaterCommand.reset();
    RemoveWorkFolder();
}

// The first call goes through the cancel handler, which sets canceled; from then on the dialog is
// closed directly.
void Update::reject()
{
    if (canceled)
        QDialog::reject();
    else
        on_pushButtonCancel_clicked();
}

void Update::SendQuery()
{
    const UpdateQuerySettings settings = ReadUpdateOverrides(
        environment.applicationFolder, { QCoreApplication::applicationVersion(), tr("Update.ServerUrl.Release"), false });
    // Kept for the whole update: the addresses of the archive and of its signature are both
    // compared with it.
    queriedServer = ParseUpdateAddress(settings.url);
    if (!IsHttps(queriedServer)) {
        Tracer::PrintError("The update server address is no https address: %s", Utf8(settings.url).constData());
        HandleFailedRequest(nullptr);
        return;
    }
    SendRequest(MakeUpdateQuery(queriedServer, softwareId, settings.version, settings.getNotApproved));
}

// Used for all four requests. The flags must be set before the call, since they decide whether
// progress is shown and which handler gets the reply.
void Update::SendRequest(const QUrl& address)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Extending this copy leaves the process-wide list unchanged. setCaCertificates replaces the
    // whole list, so the system's authorities have to be in it; when the extra file cannot be
    // opened, they are used alone.
    QList<QSslCertificate> authorities = SystemAuthorities();
    QFile extraAuthorities(environment.caCertificatesFile);
    if (extraAuthorities.open(QIODevice::ReadOnly))
        authorities += QSslCertificate::fromDevice(&extraAuthorities, QSsl::Pem);
    tls.setCaCertificates(authorities);

    QNetworkRequest request(address);
    request.setSslConfiguration(tls);
    // A followed redirect could lead to another host after the address had passed its check, so
    // 3xx replies come back as they are.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkAccessManager = new QNetworkAccessManager(this);
    connect(networkAccessManager, &QNetworkAccessManager::finished, this, &Update::OnRelpyFinished);
    QNetworkReply* reply = networkAccessManager->get(request);
    if (downloading && !fetchingSignature)
        connect(reply, &QNetworkReply::downloadProgress, this, &Update::OnDataReadProgress);
}

void Update::OnRelpyFinished(QNetworkReply* reply)
{
    // The reply is still emitting its signal here; deferred deletion keeps it valid for the
    // handlers below.
    reply->deleteLater();
    if (canceled)
        return;
    RunLogged([&] {
        // Asked before the error check, because a failed signature request must also drop the held
        // archive and acknowledge the download, which HandleFailedRequest does not do.
        if (fetchingSignature)
            HandleSignature(*reply);
        else if (reply->error() != QNetworkReply::NoError || IsRedirect(*reply))
            HandleFailedRequest(reply);
        else if (downloading)
            HandleArchive(reply->readAll());
        else
            HandleAnswer(QString::fromUtf8(reply->readAll()));
    });
}

// Sends nothing further, so the update ends here. That holds for a failed acknowledgement too: a
// saved archive is then not unpacked.
void Update::HandleFailedRequest(const QNetworkReply* reply)
{
    if (reply != nullptr && IsRedirect(*reply))
        Tracer::PrintError("The update server's redirect to %s is not followed",
            Utf8(reply->header(QNetworkRequest::LocationHeader).toUrl().toString()).constData());
    else if (reply != nullptr)
        Tracer::PrintError("The update request failed: %s", Utf8(reply->errorString()).constData());
    // A program started from a removable drive that is gone has lost more than its connection.
    form->label->setText(
        QDir(environment.applicationFolder).exists() ? tr("Update.ConnectionIsBroken") : tr("Update.FlashDriveDisconected"));
}

// Takes the answers to both the query and the acknowledgement. The first matching word decides, in
// any letter case; an answer with none of them leaves the dialog as it is.
void Update::HandleAnswer(const QString& answer)
{
    if (answer.contains(QLatin1String("link="), Qt::CaseInsensitive)) {
        const std::optional<UpdateLink> link = ParseUpdateLink(answer);
        if (!link || !IsOnUpdateServer(link->archive, queriedServer)) {
            Tracer::PrintError("The update link is refused: it must name an https address on the update server's "
                               "host and port and a digest: %s",
                Utf8(answer).constData());
            form->label->setText(tr("Update.DownloadingError"));
            return;
        }
        archiveAddress = link->archive;
        expectedMd5 = link->md5;
        downloading = true;
        form->progressBar->show();
        form->label->setText(tr("Update.Downloading"));
        Tracer::PrintLevel1("Downloading updates");
        SendRequest(archiveAddress);
    } else if (answer.contains(QLatin1String("no updates"), Qt::CaseInsensitive)) {
        form->label->setText(tr("Update.NoUpdates"));
    } else if (answer.contains(QLatin1String("exception"), Qt::CaseInsensitive)) {
        form->label->setText(tr("Update.ExternalError"));
    } else if (answer.contains(QLatin1String("deleted"), Qt::CaseInsensitive)) {
        // After a refused or unsaved archive the error text stays and nothing is unpacked. The
        // other two conditions keep a repeated answer from starting a second worker or replacing a
        // pending updater.
        if (archiveSaved && !extraction.joinable() && !updaterCommand)
            StartExtraction();
    }
}

void Update::HandleArchive(const QByteArray& body)
{
    // Cleared first, or the reply to the acknowledgement would be taken for another archive.
    downloading = false;
    if (UpdateArchiveMd5(body) != expectedMd5) {
        Tracer::PrintError("The update archive's MD5 digest differs from the announced %s", Utf8(expectedMd5).constData());
        RefuseArchive();
        return;
    }
    // The suffix goes at the end of the whole address: "a.rar" becomes "a.rar.sig". The result is
    // parsed and checked against the server anew.
    const QUrl signatureAddress = ParseUpdateAddress(archiveAddress.toString() + QStringLiteral(".sig"));
    // Without a key no signature could be verified, so this is settled before one is fetched.
    if (!ReadUpdatePublicKey()) {
        Tracer::PrintError("The update archive is refused: the setting %s holds no public key (64 hexadecimal digits)",
            UpdatePublicKeySettingName);
        RefuseArchive();
        return;
    }
    if (!IsOnUpdateServer(signatureAddress, queriedServer)) {
        Tracer::PrintError("The update archive is refused: its signature's address %s is not on the update server",
            Utf8(signatureAddress.toString()).constData());
        RefuseArchive();
        return;
    }
    archiveBody = body;
    fetchingSignature = true;
    SendRequest(signatureAddress);
}

void Update::HandleSignature(QNetworkReply& reply)
{
    fetchingSignature = false;
    // Empties the member on every way out, so the dialog does not hold on to the archive's bytes.
    const QByteArray archive = std::exchange(archiveBody, QByteArray());
    if (reply.error() != QNetworkReply::NoError || IsRedirect(reply)) {
        Tracer::PrintError(
            "The update archive is refused: its signature could not be fetched: %s", Utf8(reply.errorString()).constData());
        RefuseArchive();
        return;
    }
    const auto key = ReadUpdatePublicKey();
    // Checks the bytes in memory, the same ones that SaveArchive then writes.
    if (!key || !VerifyUpdateSignature(archive, reply.readAll(), *key)) {
        Tracer::PrintError("The update archive is refused: its signature does not verify with the key of the setting %s",
            UpdatePublicKeySettingName);
        RefuseArchive();
        return;
    }
    if (SaveArchive(archive))
        archiveSaved = true;
    else
        form->label->setText(tr("Update.DownloadingError"));
    // Sent even when saving failed; archiveSaved then keeps the answer from starting an
    // extraction.
    SendAcknowledgement();
}

// The server still learns that the download happened, as it does after a digest mismatch.
void Update::RefuseArchive()
{
    form->label->setText(tr("Update.DownloadingError"));
    SendAcknowledgement();
}

// Goes to the release address, not to queriedServer, which may come from other settings.
void Update::SendAcknowledgement()
{
    const QUrl server = ParseUpdateAddress(tr("Update.ServerUrl.Release"));
    if (!IsHttps(server)) {
        Tracer::PrintError("The update server address is no https address: %s", Utf8(server.toString()).constData());
        return;
    }
    SendRequest(MakeUpdateAcknowledgement(server, softwareId, QCoreApplication::applicationVersion()));
}

bool Update::SaveArchive(const QByteArray& archive)
{
    if (!MakeWorkFolder())
        return false;
    const QString path = QDir(workFolder).filePath(ArchiveName);
    QFile::remove(path);
    QFile file(path);
    // write may only fill the buffer, so a full disk can first show in flush. A partial file stays
    // until the work folder is removed.
    if (file.open(QIODevice::WriteOnly) && file.write(archive) == archive.size() && file.flush())
        return true;
    Tracer::PrintError(
        "The update archive cannot be written to %s: %s", Utf8(path).constData(), Utf8(file.errorString()).constData());
    return false;
}

bool Update::MakeWorkFolder()
{
    if (!workFolder.isEmpty())
        return true;
    // mkdtemp's folder: a fresh name, mode 0700, so nobody else can place or change what is unpacked and run.
    QTemporaryDir folder(QDir(temporaryFolder).filePath(QStringLiteral("VelmoraKR-update-XXXXXX")));
    if (!folder.isValid()) {
        Tracer::PrintError("No private update folder can be made in %s: %s", Utf8(temporaryFolder).constData(),
            Utf8(folder.errorString()).constData());
        return false;
    }
    // Otherwise the folder would vanish when this local object ends; from here on RemoveWorkFolder
    // is responsible for it.
    folder.setAutoRemove(false);
    workFolder = folder.path();
    return true;
}

void Update::StartExtraction()
{
    Tracer::PrintLevel1("Extracting updates archive");
    form->label->setText(tr("Update.Extracting"));
    // An empty range shows a busy indicator, as no progress is reported while unpacking.
    form->progressBar->setRange(0, 0);
    extractionFolder = Utils::MakeUniqueFileName(workFolder, QStringLiteral("updates"));
    if (!QDir().mkdir(extractionFolder)) {
        Tracer::PrintError("The extraction folder %s cannot be made", Utf8(extractionFolder).constData());
        // No worker exists yet, so the join there does nothing and the failure takes the usual
        // path.
        OnExtractFinished(1);
        return;
    }
    const QString archive = QDir(workFolder).filePath(ArchiveName);
    // The paths are captured by value; through the dialog the worker uses only the step hook and
    // the atomic flag. Its result is queued because OnExtractFinished joins this thread, which it
    // cannot do from within it.
    extraction = std::thread([this, archive, folder = extractionFolder] {
        // Stays 1 when an exception ends the unpacking. Exceptions are caught here because one
        // that left the thread function would terminate the program.
        int result = 1;
        try {
            const auto stop = [this] {
                if (environment.beforeExtractionStep)
                    environment.beforeExtractionStep(stopExtraction);
                // Read after the hook, so a stop requested during it takes effect in the same
                // step.
                return stopExtraction.load();
            };
            result = ExtractUpdateArchive(archive, folder, stop) == UpdateExtraction::Extracted ? 0 : 1;
        } catch (const std::exception& error) {
            Tracer::PrintErrorSync("%s", *error.what() != '\0' ? error.what() : "Unknown error");
        } catch (...) {
            Tracer::PrintErrorSync("Unknown error");
        }
        // Dropped with the dialog when it is gone by then; its destructor has joined this thread.
        QMetaObject::invokeMethod(
            this, [this, result] { OnExtractFinished(result); }, Qt::QueuedConnection);
    });
}

void Update::OnExtractFinished(int result)
{
    // The worker's last act was to post this call, so the wait is short. Afterwards nothing writes
    // into the folder and it can be removed.
    JoinExtraction();
    if (canceled) {
        RemoveWorkFolder();
        return;
    }
    RunLogged([&] {
        if (result > 0)
            ShowExtractionFailure();
        else
            InstallUpdater();
    });
}

void Update::InstallUpdater()
{
    Tracer::PrintLevel1("Starting Updater.exe");
    const QDir folder(workFolder);
    QFile::remove(folder.filePath(ArchiveName));
    const QString updater = folder.filePath(UpdaterName);
    // QFile::rename does not overwrite, so a file already at the target would make the move fail.
    QFile::remove(updater);
    const QString packed = extractionFolder + QStringLiteral("/Run/") + UpdaterName;
    const QFileInfo packedInfo(packed);
    // A link would point elsewhere once moved; only the archive's own file is run.
    if (!packedInfo.isFile() || packedInfo.isSymLink() || !QFile::rename(packed, updater)) {
        Tracer::PrintError(
            "The update archive left no updater %s that can be moved to %s", Utf8(packed).constData(), Utf8(updater).constData());
        ShowExtractionFailure();
        return;
    }
    // Set before the signal, so that a directly connected receiver already finds it pending. It
    // also makes the destructor leave the folder, from which the updater is to run.
    updaterCommand
        = UpdaterCommand { updater, { extractionFolder, environment.applicationFolder + QStringLiteral("/../"), ProgramName } };
    emit signalCloseApplication();
    accept();
}

void Update::ShowExtractionFailure()
{
    Tracer::PrintLevel1("Errors while extracting update archive");
    form->label->setText(tr("Update.ExtractingError"));
    form->progressBar->hide();
}

void Update::OnDataReadProgress(qint64 received, qint64 total)
{
    if (canceled)
        return;
    form->progressBar->setMaximum(static_cast<int>(total));
    form->progressBar->setValue(static_cast<int>(received));
}

// setupUi connects this slot by its name; renaming it or the button breaks the connection.
void Update::on_pushButtonCancel_clicked()
{
    RunLogged([this] {
        Tracer::PrintLevel1("Updating canceled");
        form->label->setText(tr("Update.Canceled"));
        // Both flags are set before the dialog closes: one makes later replies be dropped, the
        // other ends the worker at its next check.
        canceled = true;
        stopExtraction = true;
        // A running worker still writes into the folder; its end removes it.
        if (!extraction.joinable() && !updaterCommand)
            RemoveWorkFolder();
        // The qualified call skips this class's reject, which leads here.
        QDialog::reject();
    });
}

// Does nothing when no worker was started or it was joined before. Otherwise it blocks the calling
// thread until the worker ends.
void Update::JoinExtraction()
{
    if (extraction.joinable())
        extraction.join();
}

void Update::RemoveWorkFolder()
{
    // An empty path would make QDir mean the current directory, and that would be deleted.
    if (workFolder.isEmpty())
        return;
    QDir(workFolder).removeRecursively();
    // Makes a second call harmless and lets MakeWorkFolder create a new folder.
    workFolder.clear();
}
