#pragma once

#include "tests/mvc/update/LocalHttpsServer.h"
#include "tests/mvc/update/UpdatePackages.h"

#include <QByteArray>
#include <QString>
#include <QTranslator>

#include <memory>

// The translation of the default server address, pointing at the test server; every other key shows itself.
class ServerAddressTranslator : public QTranslator {
public:
    explicit ServerAddressTranslator(QString address)
        : address_(std::move(address))
    {
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override;

private:
    QString address_;
};

// The update server's side of a test: a local HTTPS server that the default address names and the signing key
// that the public-key setting holds. A dialog trusts the server with SharedTestCertificates().authorityFile.
class UpdateServerSide {
protected:
    void SetUpServerSide();
    void TearDownServerSide();

    // A new server, with no request yet, that the default address names.
    void StartServer();
    // The query is answered with `link`, the acknowledgement with "deleted".
    void ServeAnswers(const QString& link);
    QString LinkTo(const QString& path, const QByteArray& archive) const;
    // The archive at /upd.rar with its good signature at /upd.rar.sig, and the link to it.
    void Publish(const QByteArray& archive);

    UpdateSigner signer_;
    std::unique_ptr<LocalHttpsServer> server_;
    std::unique_ptr<ServerAddressTranslator> translator_;
};

QByteArray Md5Hex(const QByteArray& bytes);
