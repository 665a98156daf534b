#include "pluginmanager/DocumentOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QThread>
#include <QUrl>

IDocumentOpener::~IDocumentOpener() = default;

bool DesktopDocumentOpener::Open(const QString& path)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    const QUrl url = QUrl::fromLocalFile(path);
    if (QThread::currentThread() == application->thread())
        return QDesktopServices::openUrl(url);
    bool opened = false;
    QMetaObject::invokeMethod(
        application, [&url, &opened] { opened = QDesktopServices::openUrl(url); }, Qt::BlockingQueuedConnection);
    return opened;
}
