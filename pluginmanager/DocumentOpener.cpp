#include "pluginmanager/DocumentOpener.h"

#include "platform/launch/ChildProcess.h"

#include <QFileInfo>

IDocumentOpener::~IDocumentOpener() = default;

bool DesktopDocumentOpener::Open(const QString& path)
{
    // Absolute, so that no name is taken for one of xdg-open's options.
    return Platform::StartDetached(QStringLiteral("xdg-open"), { QFileInfo(path).absoluteFilePath() }) > 0;
}
