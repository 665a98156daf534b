/*
 * Answers HTTPS requests from handlers kept in memory. An accepted connection becomes an encrypted
 * socket, and Read gathers its bytes until a request header is complete. The target is then
 * recorded and either parked in waiting_, when its path is held, or passed to Answer, which runs
 * the handler and closes the connection. Release sends the parked requests through the same
 * Answer. All of this is driven by signals, so nothing is answered unless the thread's event loop
 * runs.
 */
#include "tests/mvc/update/LocalHttpsServer.h"

#include <gtest/gtest.h>

#include <QUrl>

LocalHttpsServer::LocalHttpsServer(const TestCertificates& certificates)
    : certificates_(certificates)
{
    // Without a port argument the system picks a free one, which Address reads back.
    if (!listen(QHostAddress::LocalHost))
        ADD_FAILURE() << "the test server cannot listen: " << errorString().toStdString();
}

QString LocalHttpsServer::Address(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void LocalHttpsServer::Serve(const QString& path, Handler handler)
{
    handlers_.insert(path, std::move(handler));
}

void LocalHttpsServer::Serve(const QString& path, const QByteArray& body)
{
    Serve(path, [body](const QString&) { return Response { 200, body, {} }; });
}

void LocalHttpsServer::Hold(const QString& path)
{
    held_.insert(path);
}

void LocalHttpsServer::Release()
{
    held_.clear();
    // The list is emptied before the first answer goes out. A socket deleted while its request was
    // parked has become null and is skipped.
    for (const auto& [socket, target] : std::exchange(waiting_, {})) {
        if (socket)
            Answer(socket, target);
    }
}

void LocalHttpsServer::incomingConnection(qintptr descriptor)
{
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(certificates_.server);
    socket->setPrivateKey(certificates_.serverKey);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    connect(socket, &QSslSocket::readyRead, this, [this, socket] { Read(socket); });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    // Only the pointer's value is used here, as a key. A leftover entry would hand its bytes to a
    // later socket at the same address.
    connect(socket, &QObject::destroyed, this, [this, socket] { received_.remove(socket); });
    socket->startServerEncryption();
}

void LocalHttpsServer::Read(QSslSocket* socket)
{
    QByteArray& received = received_[socket];
    received += socket->readAll();
    const int end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // For "GET /a?b=1 HTTP/1.1" the target is "/a?b=1"; holding and handlers go by its path, "/a".
    const QList<QByteArray> requestLine = received.left(received.indexOf("\r\n")).split(' ');
    received.remove(0, end + 4);
    const QString target = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    requests_.append(target);
    if (held_.contains(QUrl(target).path()))
        waiting_.append({ socket, target });
    else
        Answer(socket, target);
}

void LocalHttpsServer::Answer(QSslSocket* socket, const QString& target)
{
    const auto handler = handlers_.find(QUrl(target).path());
    const Response response = handler != handlers_.end() ? (*handler)(target) : Response { 404, "Not found", {} };
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status)
        + " Test\r\nContent-Length: " + QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n";
    if (!response.location.isEmpty())
        head += "Location: " + response.location + "\r\n";
    // Disconnecting waits until the written bytes are sent.
    socket->write(head + "\r\n" + response.body);
    socket->disconnectFromHost();
}
