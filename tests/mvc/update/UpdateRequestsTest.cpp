/*
 * Checks what the update dialog requests from its server and which status it ends in. Each test
 * registers the server's answers, starts the dialog through the fixture, and then compares the
 * recorded requests, the status text or the log. Answers have to be registered before Start, which
 * sets the dialog going. The table-driven tests call StartServer for every case, so request lists
 * begin empty, while the application folder and the log carry over from case to case and need
 * handling of their own.
 */
#include "tests/mvc/update/UpdateFixture.h"

#include "tests/support/StyleSheetCheck.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

using UpdateRequestsTest = UpdateFixture;

// A digest that no archive has: the download ends in a mismatch, which still sends the acknowledgement.
const QString WrongDigest = QStringLiteral("00000000000000000000000000000000");

// Nothing waits for a reply between Start and the checks, so the expectations describe the form
// before the server's answer is handled: the label still says it is connecting and the progress
// bar is hidden.
TEST_F(UpdateRequestsTest, ConstructionShowsTheFormConnecting)
{
    server_->Serve(QStringLiteral("/Login.aspx"), QByteArray("NO UPDATES"));
    Update& dialog = Start();

    // Masking out the window type leaves only the hint bits to compare, so an added close or
    // maximise button would fail here.
    EXPECT_EQ(dialog.windowFlags() & ~Qt::WindowType_Mask, Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Update.Title"));
    // Equal minimum and maximum sizes make the form impossible to resize.
    EXPECT_EQ(dialog.minimumSize(), QSize(403, 113));
    EXPECT_EQ(dialog.maximumSize(), QSize(403, 113));
    EXPECT_EQ(StyleSheetWarnings(dialog.styleSheet()), QStringList());
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("label"));
    EXPECT_EQ(label->text(), QStringLiteral("Update.Connecting"));
    EXPECT_EQ(label->geometry(), QRect(30, 20, 331, 41));
    EXPECT_EQ(label->font().pointSize(), 10);
    EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    const auto* bar = dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->geometry(), QRect(30, 40, 371, 23));
    const auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("pushButtonCancel"));
    EXPECT_EQ(cancel->text(), QStringLiteral("Update.Cancel"));
    EXPECT_EQ(cancel->geometry(), QRect(264, 77, 101, 25));
    EXPECT_EQ(cancel->minimumSize(), QSize(100, 25));
    EXPECT_EQ(cancel->font().pointSize(), 8);
    EXPECT_EQ(cancel->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(log_.Count("Checking for updates"), 1u);
}

// One row of the address test. The query and acknowledgement are whole request targets, path and
// parameters together, and an empty updateIni means that no such file is written.
struct QueryCase {
    const char* name;
    QString updateIni; // "{server}" stands for the test server's address
    QString id;
    QString query;
    QString acknowledgement;
};

TEST_F(UpdateRequestsTest, QueryAndAcknowledgementAddresses)
{
    const QString id = DefaultId;
    // Four characters longer than the default identifier. The expected addresses contain only the
    // default part, so the dialog has to cut the rest off.
    const QString longId = id + QStringLiteral("abcd");
    const QString plain = QStringLiteral("?id=") + id + QStringLiteral("&ver=1.0.0.1");
    const QString acknowledged = QStringLiteral("/Login.aspx") + plain + QStringLiteral("&del=1");
    const QueryCase cases[] = {
        { "without update.ini", {}, id, QStringLiteral("/Login.aspx") + plain, acknowledged },
        { "getnotapproved", QStringLiteral("getnotapproved=true\n"), id,
            QStringLiteral("/Login.aspx") + plain + QStringLiteral("&getnotapproved=1"), acknowledged },
        { "url override", QStringLiteral("url={server}/Other.aspx\n"), id, QStringLiteral("/Other.aspx") + plain, acknowledged },
        { "version override", QStringLiteral("version=9.8.7.6\n"), id,
            QStringLiteral("/Login.aspx?id=") + id + QStringLiteral("&ver=9.8.7.6"), acknowledged },
        { "identifier of 40 characters", {}, longId, QStringLiteral("/Login.aspx") + plain, acknowledged },
    };
    for (const QueryCase& test : cases) {
        SCOPED_TRACE(test.name);
        StartServer();
        // The folder outlives the cases, so a file left by the previous one would change this
        // one's query.
        QFile::remove(QDir(ApplicationFolder()).filePath(QStringLiteral("update.ini")));
        // The address can be filled in only now, because the server was created a few lines above
        // and the table before the loop.
        if (!test.updateIni.isEmpty())
            WriteUpdateIni(QString(test.updateIni).replace(QStringLiteral("{server}"), server_->Address({})));
        const QString link
            = QStringLiteral("link=") + server_->Address(QStringLiteral("/upd.rar")) + QStringLiteral(";md5=") + WrongDigest;
        // The same link is offered at both paths, so the case that overrides the address also gets
        // as far as the download and the acknowledgement.
        ServeAnswers(link);
        server_->Serve(QStringLiteral("/Other.aspx"), link.toUtf8());
        server_->Serve(QStringLiteral("/upd.rar"), QByteArray("archive"));

        Start(test.id);
        ASSERT_TRUE(WaitForRequests(3));
        // Compares the complete list, so the order counts as well as the addresses.
        EXPECT_EQ(server_->Requests(), (QStringList { test.query, QStringLiteral("/upd.rar"), test.acknowledgement }));
    }
}

// One row of the answer test. A null `logged` means that the log is not checked for that case.
struct AnswerCase {
    const char* name;
    QString answer; // "{server}" and "{otherport}" stand for the test server and a port it does not use
    QString status;
    const char* logged;
};

// Each answer to the query ends the exchange: nothing more is requested.
TEST_F(UpdateRequestsTest, AnswersToTheQuery)
{
    // The refused links show the rule: both parts must be present, and the address must use https
    // with the very host and port of the server that was asked. Even localhost is refused in place
    // of 127.0.0.1. The capitals in "LINK=" do not turn the answer into other text, since it is
    // still refused as a link.
    const AnswerCase cases[] = {
        { "no updates, in capitals", QStringLiteral("NO UPDATES"), QStringLiteral("Update.NoUpdates"), nullptr },
        { "server exception", QStringLiteral("Exception: timeout"), QStringLiteral("Update.ExternalError"), nullptr },
        { "deleted without an archive", QStringLiteral("deleted"), QStringLiteral("Update.Connecting"), nullptr },
        { "other text", QStringLiteral("Welcome"), QStringLiteral("Update.Connecting"), nullptr },
        { "link without its second part", QStringLiteral("link={server}/upd.rar"), QStringLiteral("Update.DownloadingError"),
            "The update link is refused" },
        { "link without a digest", QStringLiteral("link={server}/upd.rar;md5="), QStringLiteral("Update.DownloadingError"),
            "The update link is refused" },
        { "link without an address", QStringLiteral("LINK=;md5=0123"), QStringLiteral("Update.DownloadingError"),
            "The update link is refused" },
        { "http link", QStringLiteral("link=http://127.0.0.1:{port}/upd.rar;md5=0123"), QStringLiteral("Update.DownloadingError"),
            "The update link is refused" },
        { "link to another host", QStringLiteral("link=https://localhost:{port}/upd.rar;md5=0123"),
            QStringLiteral("Update.DownloadingError"), "The update link is refused" },
        { "link to another port", QStringLiteral("link=https://127.0.0.1:{otherport}/upd.rar;md5=0123"),
            QStringLiteral("Update.DownloadingError"), "The update link is refused" },
    };
    for (const AnswerCase& test : cases) {
        SCOPED_TRACE(test.name);
        StartServer();
        // With the server on port 40000, {port} becomes 40000 and {otherport} 40001. The opening
        // brace keeps {port} from matching inside {otherport}.
        const QString answer = QString(test.answer)
                                   .replace(QStringLiteral("{server}"), server_->Address({}))
                                   .replace(QStringLiteral("{otherport}"), QString::number(server_->serverPort() + 1))
                                   .replace(QStringLiteral("{port}"), QString::number(server_->serverPort()));
        ServeAnswers(answer);
        server_->Serve(QStringLiteral("/upd.rar"), QByteArray("archive"));
        // The log keeps the lines of earlier cases, so the count is taken before the dialog starts
        // and has to grow by exactly one.
        const size_t refusals = test.logged ? log_.CountLinesWith(test.logged) : 0;

        Start();
        // Waits for a handled reply instead of a received request, because the status is settled
        // only once the dialog's own slot has run.
        ASSERT_TRUE(WaitForReplies(1));
        EXPECT_EQ(Status(), test.status);
        // The archive is available on the server, so a single request proves that the dialog chose
        // not to fetch it.
        EXPECT_EQ(server_->Requests().size(), 1);
        if (test.logged) {
            EXPECT_EQ(log_.CountLinesWith(test.logged), refusals + 1);
        }
        EXPECT_TRUE(WorkFolder().isEmpty());
    }
}

// The link's address is cut at its second equals sign, so /get?file=upd.rar is requested as
// /get?file. The server still answers it under /get, and the digest mismatch then gives the error
// status.
TEST_F(UpdateRequestsTest, LinkWithEqualsSignIsCutThere)
{
    ServeAnswers(
        QStringLiteral("link=") + server_->Address(QStringLiteral("/get?file=upd.rar")) + QStringLiteral(";md5=") + WrongDigest);
    server_->Serve(QStringLiteral("/get"), QByteArray("archive"));

    Start();
    ASSERT_TRUE(WaitForRequests(3));
    EXPECT_EQ(server_->Requests().at(1), QStringLiteral("/get?file"));
    EXPECT_TRUE(WaitForStatus(QStringLiteral("Update.DownloadingError")));
}

// One row of the connection test. `requests` is the number of requests that get through to the
// server, which stays 0 when the connection fails earlier.
struct ConnectionCase {
    const char* name;
    bool serverListens;
    bool serverTrusted;
    bool applicationFolderGone;
    QString updateIni;
    int requests;
    QString status;
};

TEST_F(UpdateRequestsTest, FailedConnections)
{
    // The first two rows both have a closed server and differ only in the application folder, so
    // it is the missing folder that changes the reported status.
    const ConnectionCase cases[] = {
        { "refused connection", false, true, false, {}, 0, QStringLiteral("Update.ConnectionIsBroken") },
        { "application folder gone", false, true, true, {}, 0, QStringLiteral("Update.FlashDriveDisconected") },
        { "server certificate of an unknown authority", true, false, false, {}, 0, QStringLiteral("Update.ConnectionIsBroken") },
        { "http server address", true, true, false, QStringLiteral("url=http://127.0.0.1:{port}/Login.aspx\n"), 0,
            QStringLiteral("Update.ConnectionIsBroken") },
        { "redirect", true, true, false, {}, 1, QStringLiteral("Update.ConnectionIsBroken") },
    };
    for (const ConnectionCase& test : cases) {
        SCOPED_TRACE(test.name);
        StartServer();
        // Read before the server may be closed, because serverPort() returns 0 when it no longer
        // listens.
        const quint16 port = server_->serverPort();
        if (!test.serverListens)
            server_->close();
        QFile::remove(QDir(ApplicationFolder()).filePath(QStringLiteral("update.ini")));
        if (!test.updateIni.isEmpty())
            WriteUpdateIni(QString(test.updateIni).replace(QStringLiteral("{port}"), QString::number(port)));
        // Registered for every case, though only the redirect case gets far enough to receive it.
        server_->Serve(QStringLiteral("/Login.aspx"), [this](const QString&) {
            return LocalHttpsServer::Response { 302, {}, server_->Address(QStringLiteral("/Elsewhere.aspx")).toUtf8() };
        });
        // If the dialog followed the redirect, it would find this valid answer, and both the
        // status and the request count of 1 would be wrong.
        server_->Serve(QStringLiteral("/Elsewhere.aspx"), QByteArray("NO UPDATES"));
        if (test.applicationFolderGone) {
            ASSERT_TRUE(QDir(ApplicationFolder()).removeRecursively());
        }
        // With an empty path the dialog is not given the test's authority, so the TLS handshake
        // fails before any request is sent. It must be set before Start.
        authorityFile_ = test.serverTrusted ? SharedTestCertificates().authorityFile : QString();

        Start();
        EXPECT_TRUE(WaitForStatus(test.status));
        EXPECT_EQ(server_->Requests().size(), test.requests);
        // Puts back the folder that one case removes, since the cases after it use it again.
        ASSERT_TRUE(QDir().mkpath(ApplicationFolder()));
    }
}

} // namespace
