#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace ModelViewController {

// A visible application entry of the desktop (a .desktop file of type Application).
struct DesktopApplication {
    // The desktop file ID: the path below an applications folder with "/" as "-" ("org.example.View.desktop").
    QString id;
    QString name;
    // The Exec value, general escapes already resolved; field codes still in it.
    QString exec;
    QString icon;
    QString filePath;
};

// The folders of the XDG Base Directory rules, most important first.
struct XdgFolders {
    // $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS: where mimeapps.list lives.
    QStringList config;
    // $XDG_DATA_HOME, then $XDG_DATA_DIRS: their applications/ folders hold the desktop entries.
    QStringList data;

    // From the environment, with the rules' defaults for unset or empty variables.
    static XdgFolders FromEnvironment();
};

// The visible applications whose entries declare the MIME type (or that mimeapps.list associates with it), the
// default of mimeapps.list first, then in desktop-file-ID order. Entries with NoDisplay or Hidden, entries whose
// TryExec program is missing, and associations that mimeapps.list removes are left out.
QList<DesktopApplication> ApplicationsForMimeType(
    const QString& mimeType, const XdgFolders& folders = XdgFolders::FromEnvironment());

} // namespace ModelViewController
