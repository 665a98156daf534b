/*
 * Plays the update server for a test. StartServer creates the HTTPS server and installs a
 * translator that leads the dialog's default address to it, and SetUpServerSide also stores the
 * signer's public key in the settings. Publish then offers an archive, its signature and a link
 * with its MD5 digest.
 */
#include "tests/mvc/update/UpdateServerSide.h"

#include "mvc/update/UpdateChecks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSettings>
#include <QSslSocket>

QString ServerAddressTranslator::translate(const char* context, const char* source, const char*, int) const
{
    if (qstrcmp(context, "Update") == 0 && qstrcmp(source, "Update.ServerUrl.Release") == 0)
        return address_;
    // A null string tells Qt that there is no translation here, so the key itself is shown.
    return QString();
}

void UpdateServerSide::SetUpServerSide()
{
    ASSERT_TRUE(QSslSocket::supportsSsl());
    ASSERT_FALSE(SharedTestCertificates().authorityFile.isEmpty());
    StartServer();
    QSettings().setValue(UpdatePublicKeySettingName, signer_.PublicKeyHex());
}

void UpdateServerSide::TearDownServerSide()
{
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    QSettings().remove(UpdatePublicKeySettingName);
}

void UpdateServerSide::StartServer()
{
    server_ = std::make_unique<LocalHttpsServer>(SharedTestCertificates());
    // The old translator is taken out of the application before the next line destroys it.
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    translator_ = std::make_unique<ServerAddressTranslator>(server_->Address(QStringLiteral("/Login.aspx")));
    QCoreApplication::installTranslator(translator_.get());
}

void UpdateServerSide::ServeAnswers(const QString& link)
{
    // Query and acknowledgement share one path and are told apart by the &del=1 parameter.
    server_->Serve(QStringLiteral("/Login.aspx"), [link](const QString& target) {
        return LocalHttpsServer::Response { 200, target.contains(QLatin1String("&del=1")) ? QByteArray("deleted") : link.toUtf8(),
            {} };
    });
}

QString UpdateServerSide::LinkTo(const QString& path, const QByteArray& archive) const
{
    return QStringLiteral("link=") + server_->Address(path) + QStringLiteral(";md5=") + QString::fromLatin1(Md5Hex(archive));
}

void UpdateServerSide::Publish(const QByteArray& archive)
{
    ServeAnswers(LinkTo(QStringLiteral("/upd.rar"), archive));
    server_->Serve(QStringLiteral("/upd.rar"), archive);
    server_->Serve(QStringLiteral("/upd.rar.sig"), signer_.Sign(archive));
}

QByteArray Md5Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper();
}
