/*
 * Reads the identifier from the user's settings and stores a new one if none is usable; the mutex
 * keeps simultaneous first requests from making two.
 */
#include "oblin/SoftwareId.h"

#include <QSettings>
#include <QUuid>

#include <mutex>

namespace Oblin {

std::string SoftwareId()
{
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    QSettings settings;
    QString id = settings.value(SoftwareIdSettingName).toString();
    // Missing and malformed text both parse to the null UUID, so either is replaced.
    if (QUuid::fromString(id).isNull()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        settings.setValue(SoftwareIdSettingName, id);
        settings.sync();
    }
    return id.toStdString();
}

} // namespace Oblin
