/*
 * Makes a short-lived certificate authority and a server certificate by running the openssl
 * program, then loads the server's certificate and key into memory. The authority stays a file,
 * and its path is what callers get. SharedTestCertificates does this work on its first call and
 * returns the same result from then on, so the folder has to outlast every use of that path.
 */
#include "tests/mvc/update/TestCertificates.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A program that cannot be started, takes over 60 seconds, crashes or exits with an error counts
// as a failure. The merged channels put openssl's error text into the test's message.
bool RunOpenssl(const QString& folder, const QStringList& arguments)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (openssl.waitForFinished(60000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0)
        return true;
    ADD_FAILURE() << "openssl " << arguments.join(' ').toStdString() << ": " << openssl.readAll().toStdString();
    return false;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TestCertificates Make(const QString& folder)
{
    // Option -nodes leaves the keys unencrypted, so that QSslKey can read the server's key without
    // a passphrase.
    const QStringList ecKey { QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes") };
    // The names go into an extensions file for the signing step. The server is addressed by
    // number, and a client matches that against an IP entry, not a DNS one.
    QFile extensions(folder + QStringLiteral("/server.ext"));
    if (!extensions.open(QIODevice::WriteOnly)
        || extensions.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n"
                            "extendedKeyUsage=serverAuth\n")
            < 0)
        ADD_FAILURE() << "cannot write the server certificate's extensions";
    // Closing flushes the text to disk before openssl reads it.
    extensions.close();
    // The order matters: the third call signs server.csr from the second with ca.pem and ca.key
    // from the first. The chain ends at the first failure.
    const bool made = RunOpenssl(folder,
                          QStringList { QStringLiteral("req"), QStringLiteral("-x509") } + ecKey
                              + QStringList { QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                  QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                  QStringLiteral("/CN=Update test authority"), QStringLiteral("-addext"),
                                  QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                                  QStringLiteral("keyUsage=critical,keyCertSign,cRLSign") })
        && RunOpenssl(folder,
            QStringList { QStringLiteral("req") } + ecKey
                + QStringList { QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                    QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1") })
        && RunOpenssl(folder,
            { QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), QStringLiteral("server.csr"),
                QStringLiteral("-CA"), QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext") });
    // The failure is already reported by RunOpenssl; callers receive an empty path, a null
    // certificate and a null key.
    if (!made)
        return TestCertificates { QString(), QSslCertificate(), QSslKey() };
    return { folder + QStringLiteral("/ca.pem"), QSslCertificate(ReadAll(folder + QStringLiteral("/server.pem")), QSsl::Pem),
        QSslKey(ReadAll(folder + QStringLiteral("/server.key")), QSsl::Ec, QSsl::Pem) };
}

} // namespace

const TestCertificates& SharedTestCertificates()
{
    static QTemporaryDir folder;
    // The folder is declared first because Make needs its path. A failed result is kept as well:
    // later calls do not try again.
    static const TestCertificates certificates = Make(folder.path());
    return certificates;
}
