#pragma once

#include "tests/mvc/update/TestCertificates.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QSslSocket>
#include <QStringList>
#include <QTcpServer>

#include <functional>

// An HTTPS server on 127.0.0.1 for the update dialog's tests: each GET is recorded with its target (path and
// query) and answered by the handler of its path, 404 for a path without one. Runs on the test's thread.
class LocalHttpsServer : public QTcpServer {
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray location;
    };
    using Handler = std::function<Response(const QString& target)>;

    explicit LocalHttpsServer(const TestCertificates& certificates);

    // "https://127.0.0.1:<port>" followed by the path.
    QString Address(const QString& path) const;
    void Serve(const QString& path, Handler handler);
    void Serve(const QString& path, const QByteArray& body);
    // Requests for the path wait for Release.
    void Hold(const QString& path);
    void Release();
    QStringList Requests() const { return requests_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void Read(QSslSocket* socket);
    void Answer(QSslSocket* socket, const QString& target);

    const TestCertificates& certificates_;
    QHash<QString, Handler> handlers_;
    QSet<QString> held_;
    QList<QPair<QPointer<QSslSocket>, QString>> waiting_;
    QHash<QSslSocket*, QByteArray> received_;
    QStringList requests_;
};
