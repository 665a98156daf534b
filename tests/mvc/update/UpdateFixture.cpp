/*
 * Holds what the dialog's tests share: the application's identity, the folders, the dialog and the
 * waits. Start builds the dialog and attaches a HandledReplies, which counts finished network
 * replies, also those of managers the dialog creates later. The waits run the event loop until a
 * status or a count is reached. Start has to come before Status, WaitForStatus and WaitForReplies,
 * which use the objects it creates without checking them.
 */
#include "tests/mvc/update/UpdateFixture.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>

namespace {

constexpr int NetworkWait = 30000;

} // namespace

const QString UpdateFixture::DefaultId = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
const QString UpdateFixture::Version = QStringLiteral("1.0.0.1");

HandledReplies::HandledReplies(Update& dialog)
{
    // Managers that exist already are watched directly; the event filter catches those added
    // afterwards.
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
        // If the child is deleted before the queued call runs, the pointer is null, the cast gives
        // null and nothing is watched.
        QMetaObject::invokeMethod(
            this,
            [this, child] {
                if (auto* manager = qobject_cast<QNetworkAccessManager*>(child.data()))
                    Watch(manager);
            },
            Qt::QueuedConnection);
    }
    // False lets the dialog handle the event as usual.
    return false;
}

void HandledReplies::Watch(QNetworkAccessManager* manager)
{
    // Failed and aborted replies finish too, so they count.
    connect(manager, &QNetworkAccessManager::finished, this, [this] { ++count_; });
}

void UpdateFixture::SetUp()
{
    // A QSettings built without arguments finds its store by these names.
    QCoreApplication::setOrganizationName(QStringLiteral("Halvorn Corporation"));
    QCoreApplication::setApplicationName(QStringLiteral("VelmoraKR"));
    QCoreApplication::setApplicationVersion(Version);
    for (const QString& folder : { ApplicationFolder(), Temporary(), Outside() })
        ASSERT_TRUE(QDir().mkpath(folder));
    authorityFile_ = SharedTestCertificates().authorityFile;
    SetUpServerSide();
}

void UpdateFixture::TearDown()
{
    // The dialog goes before the server side it talks to.
    replies_.reset();
    dialog_.reset();
    TearDownServerSide();
}

QString UpdateFixture::WorkFolder() const
{
    const QStringList made = QDir(Temporary()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return made.size() == 1 ? QDir(Temporary()).filePath(made.front()) : QString();
}

void UpdateFixture::WriteUpdateIni(const QString& text) const
{
    QFile file(QDir(ApplicationFolder()).filePath(QStringLiteral("update.ini")));
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GE(file.write(text.toUtf8()), 0);
}

Update& UpdateFixture::Start(const QString& id, std::function<void(const std::atomic<bool>&)> step)
{
    // The new dialog is built before the previous one is destroyed. References from an earlier
    // Start are invalid afterwards.
    dialog_
        = std::make_unique<Update>(Temporary(), id, UpdateEnvironment { ApplicationFolder(), authorityFile_, std::move(step) });
    replies_ = std::make_unique<HandledReplies>(*dialog_);
    return *dialog_;
}

QString UpdateFixture::Status() const
{
    return dialog_->findChild<QLabel*>(QStringLiteral("label"))->text();
}

bool UpdateFixture::WaitForStatus(const QString& status) const
{
    return QTest::qWaitFor([&] { return Status() == status; }, NetworkWait);
}

bool UpdateFixture::WaitForReplies(int count) const
{
    // A surplus fails too: if 4 replies have finished when 3 are expected, the result is false.
    return QTest::qWaitFor([&] { return replies_->Count() >= count; }, NetworkWait) && replies_->Count() == count;
}

bool UpdateFixture::WaitForRequests(int count) const
{
    return QTest::qWaitFor([&] { return server_->Requests().size() >= count; }, NetworkWait)
        && server_->Requests().size() == count;
}
