#include "mainwindow/InstanceRaise.h"

#include "mainwindow/InstanceLock.h"
#include "mainwindow/VelmoraKR.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <algorithm>

namespace InstanceRaise {

namespace {

    const QByteArray Request("raise\n");
    // The answer once the request has been handled, so that a second start ends only after the window came up.
    const QByteArray Handled("done\n");
    constexpr qint64 TimeoutMilliseconds = 5000;

    // Owned by the application object, so that it never outlives the event loop it listens in.
    QPointer<QLocalServer>& Server()
    {
        static QPointer<QLocalServer> server;
        return server;
    }

    void BringForward(QWidget& widget)
    {
        widget.setWindowState(widget.windowState() & ~Qt::WindowMinimized);
        widget.show();
        widget.raise();
        widget.activateWindow();
    }

    void Answer(QLocalSocket* socket)
    {
        if (!socket->canReadLine())
            return;
        if (socket->readLine() == Request)
            RaiseMainWindow();
        socket->write(Handled);
        socket->flush();
    }

    void Accept(QLocalServer& server)
    {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { Answer(socket); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            Answer(socket);
        }
    }

} // namespace

void StartServer(const QString& name)
{
    const QString path = InstanceLock::PathInRuntimeFolder(name, ".raise");
    if (path.isEmpty() || Server() || !QCoreApplication::instance())
        return;
    auto* server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        delete server;
        return;
    }
    QObject::connect(server, &QLocalServer::newConnection, server, [server] { Accept(*server); });
    Server() = server;
}

void StopServer()
{
    delete Server().data();
    Server() = nullptr;
}

bool SendRequest(const QString& name)
{
    const QString path = InstanceLock::PathInRuntimeFolder(name, ".raise");
    if (path.isEmpty())
        return false;
    // One limit for the whole exchange: a running instance that does not answer in time keeps nobody waiting long.
    const QDeadlineTimer deadline(TimeoutMilliseconds);
    const auto remaining = [&deadline] { return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)); };
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(remaining()))
        return false;
    socket.write(Request);
    bool handled = socket.waitForBytesWritten(remaining());
    while (handled && !socket.canReadLine())
        handled = !deadline.hasExpired() && socket.waitForReadyRead(remaining());
    socket.disconnectFromServer();
    return handled;
}

void RaiseMainWindow()
{
    // Whatever it shows: a second start that ends while the running window stays iconified leaves the examiner
    // with no program in sight.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<VelmoraKR*>(widget);
        if (!window)
            continue;
        BringForward(*window);
        if (QWidget* dialog = QApplication::activeModalWidget())
            BringForward(*dialog);
        return;
    }
}

} // namespace InstanceRaise
