#include "tests/mvc/start/EditionSettings.h"

#include "platform/settings/Settings.h"

#include <QCoreApplication>

void PrepareEditionSettings(const VKRNamespace::EditionParameters& parameters, const QString& casesFolder)
{
    QCoreApplication::setOrganizationName(QStringLiteral("Halvorn Corporation"));
    QCoreApplication::setApplicationName(QString::fromUtf8(parameters.applicationName));
    Settings settings;
    settings.SetCasesFolder(casesFolder);
    settings.SetShowNeedUpdate(false);
}
