#pragma once

#include "mvc/DesktopEntries.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

// A desktop of its own in a temporary folder: for image/png two visible entries ("Viewer A", "Viewer B", the
// mimeapps.list default) and one with NoDisplay, one whose TryExec program is missing, one Hidden; for
// text/plain one entry ("Editor"). The visible image entries run a recording program that writes how many
// arguments it got and each of them, one a line, to RecordPath(). While the object lives, the XDG variables
// point at this desktop alone (with the system's MIME database).
class XdgFixture {
public:
    XdgFixture();
    ~XdgFixture();
    XdgFixture(const XdgFixture&) = delete;
    XdgFixture& operator=(const XdgFixture&) = delete;

    ModelViewController::XdgFolders Folders() const;
    QString RecordPath() const;
    // The recorded arguments once the recording program has finished; empty when it did not run in time.
    QStringList WaitForRecord(int timeoutMs = 20000) const;

private:
    void WriteFile(const QString& relativePath, const QByteArray& content) const;

    QTemporaryDir folder_;
    QMap<QByteArray, QByteArray> saved_;
};
