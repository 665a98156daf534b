/*
 * Redirects HOME and the XDG variables of this process into one temporary folder, creating each
 * subfolder before its variable names it.
 */
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

void UseTemporaryHome()
{
    // Static, because a plain local would delete the folder on return and leave the variables
    // naming a missing path.
    static QTemporaryDir home;
    const QDir folder(home.path());
    const struct {
        const char* variable;
        const char* path;
    } places[] = { { "XDG_CONFIG_HOME", ".config" }, { "XDG_DATA_HOME", ".local/share" }, { "XDG_CACHE_HOME", ".cache" },
        { "XDG_RUNTIME_DIR", "runtime" } };
    setenv("HOME", qPrintable(home.path()), 1);
    for (const auto& place : places) {
        folder.mkpath(QLatin1String(place.path));
        setenv(place.variable, qPrintable(folder.filePath(QLatin1String(place.path))), 1);
    }
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
