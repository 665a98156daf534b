#include "tests/mvc/update/UpdateFixture.h"

#include "mvc/update/UpdateChecks.h"
#include "tests/support/EventWait.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkReply>
#include <QPointer>
#include <QSettings>
#include <QSslSocket>

namespace {

constexpr int NetworkWait = 30000;

} // namespace

const QString UpdateFixture::DefaultId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const QString UpdateFixture::Version = QStringLiteral("1.0.0.1");

QString ServerAddressTranslator::translate(const char* context, const char* source, const char*, int) const
{
    if (qstrcmp(context, "Update") == 0 && qstrcmp(source, "Update.ServerUrl.Release") == 0)
        return address_;
    return QString();
}

HandledReplies::HandledReplies(Update& dialog)
{
    for (QNetworkAccessManager* manager : dialog.findChildren<QNetworkAccessManager*>())
        Watch(manager);
    dialog.installEventFilter(this);
}

bool HandledReplies::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // The child is still being constructed. It is whole once the dialog's step returns, before this
        // thread's test server can have answered its request.
        const QPointer<QObject> child = static_cast<QChildEvent*>(event)->child();
        QMetaObject::invokeMethod(this, [this, child] {
            if (auto* manager = qobject_cast<QNetworkAccessManager*>(child.data()))
                Watch(manager);
        }, Qt::QueuedConnection);
    }
    return false;
}

void HandledReplies::Watch(QNetworkAccessManager* manager)
{
    connect(manager, &QNetworkAccessManager::finished, this, [this] { ++count_; });
}

void UpdateFixture::SetUp()
{
    ASSERT_TRUE(QSslSocket::supportsSsl());
    QCoreApplication::setOrganizationName(QStringLiteral("Halvorn Corporation"));
    QCoreApplication::setApplicationName(QStringLiteral("VelmoraKR"));
    QCoreApplication::setApplicationVersion(Version);
    for (const QString& folder : {ApplicationFolder(), Temporary(), Outside()})
        ASSERT_TRUE(QDir().mkpath(folder));
    authorityFile_ = SharedTestCertificates().authorityFile;
    ASSERT_FALSE(authorityFile_.isEmpty());
    StartServer();
    QSettings().setValue(UpdatePublicKeySettingName, signer_.PublicKeyHex());
}

void UpdateFixture::TearDown()
{
    replies_.reset();
    dialog_.reset();
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    QSettings().remove(UpdatePublicKeySettingName);
}

void UpdateFixture::StartServer()
{
    server_ = std::make_unique<LocalHttpsServer>(SharedTestCertificates());
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    translator_ = std::make_unique<ServerAddressTranslator>(server_->Address(QStringLiteral("/Login.aspx")));
    QCoreApplication::installTranslator(translator_.get());
}

QString UpdateFixture::WorkFolder() const
{
    const QStringList made = QDir(Temporary()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return made.size() == 1 ? QDir(Temporary()).filePath(made.front()) : QString();
}

void UpdateFixture::WriteUpdateIni(const QString& text) const
{
    QFile file(QDir(ApplicationFolder()).filePath(QStringLiteral("update.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GE(file.write(text.toUtf8()), 0);
}

void UpdateFixture::ServeAnswers(const QString& link)
{
    server_->Serve(QStringLiteral("/Login.aspx"), [link](const QString& target) {
        return LocalHttpsServer::Response{
            200, target.contains(QLatin1String("&del=1")) ? QByteArray("deleted") : link.toUtf8(), {}};
    });
}

QString UpdateFixture::LinkTo(const QString& path, const QByteArray& archive) const
{
    return QStringLiteral("link=") + server_->Address(path) + QStringLiteral(";md5=") + QString::fromLatin1(Md5Hex(archive));
}

void UpdateFixture::Publish(const QByteArray& archive)
{
    ServeAnswers(LinkTo(QStringLiteral("/upd.rar"), archive));
    server_->Serve(QStringLiteral("/upd.rar"), archive);
    server_->Serve(QStringLiteral("/upd.rar.sig"), signer_.Sign(archive));
}

Update& UpdateFixture::Start(const QString& id, std::function<void(const std::atomic<bool>&)> step)
{
    dialog_ = std::make_unique<Update>(
        Temporary(), id, UpdateEnvironment{ApplicationFolder(), authorityFile_, std::move(step)});
    replies_ = std::make_unique<HandledReplies>(*dialog_);
    return *dialog_;
}

QString UpdateFixture::Status() const
{
    return dialog_->findChild<QLabel*>(QStringLiteral("label"))->text();
}

bool UpdateFixture::WaitForStatus(const QString& status) const
{
    return WaitUntil([&] { return Status() == status; }, NetworkWait);
}

bool UpdateFixture::WaitForReplies(int count) const
{
    return WaitUntil([&] { return replies_->Count() >= count; }, NetworkWait) && replies_->Count() == count;
}

bool UpdateFixture::WaitForRequests(int count) const
{
    return WaitUntil([&] { return server_->Requests().size() >= count; }, NetworkWait) &&
           server_->Requests().size() == count;
}

QByteArray Md5Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper();
}
