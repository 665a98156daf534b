/*
 * Builds a small desktop in a temporary folder and points four XDG environment variables at it
 * until the object is destroyed. The constructor writes a recording shell script and the desktop
 * entries whose Exec lines name it, then saves the variables' old values before it overwrites
 * them; the destructor puts those back. After launching an entry, a test calls WaitForRecord,
 * which polls for the file that the script renames into place. The environment belongs to the
 * whole process, so two of these objects alive together must end in reverse order of creation.
 */
#include "tests/mvc/support/XdgFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

const char* const Variables[] = { "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS" };

// The closing semicolon of MimeType is added here, so callers pass "image/gif;image/png" without
// one. The extra text goes in as it is and must bring its own newline.
QByteArray Entry(const QByteArray& name, const QByteArray& exec, const QByteArray& mimeTypes, const QByteArray& extra = {})
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\nMimeType=" + mimeTypes + ";\n" + extra;
}

} // namespace

XdgFixture::XdgFixture()
{
    const QByteArray recorderPath = folder_.filePath(QStringLiteral("bin/record-open")).toUtf8();
    // The test folders' names hold blanks: Exec quotes the program.
    const QByteArray recorder = '"' + recorderPath + '"';
    const QByteArray record = RecordPath().toUtf8();
    // The script writes to a ".part" file and renames it, so whoever sees the record finds it
    // complete. Called with "--view" and "/a.png" it leaves three lines: 2, --view, /a.png.
    WriteFile(QStringLiteral("bin/record-open"),
        "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record + ".part' && mv '" + record + ".part' '" + record + "'\n");
    // WriteFile sets no execute permission, and without it the script could not be started.
    QFile::setPermissions(QString::fromUtf8(recorderPath), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    WriteFile(QStringLiteral("data/applications/viewer-a.desktop"), Entry("Viewer A", recorder + " --view %f", "image/png"));
    WriteFile(QStringLiteral("data/applications/viewer-b.desktop"),
        Entry("Viewer B", recorder + " %U %i %c %k", "image/gif;image/png", "Icon=viewer-b\n"));
    WriteFile(QStringLiteral("data/applications/hidden-viewer.desktop"),
        Entry("Hidden Viewer", recorder + " %f", "image/png", "NoDisplay=true\n"));
    WriteFile(QStringLiteral("data/applications/deleted-viewer.desktop"),
        Entry("Deleted Viewer", recorder + " %f", "image/png", "Hidden=true\n"));
    WriteFile(QStringLiteral("data/applications/missing-viewer.desktop"),
        Entry("Missing Viewer", recorder + " %f", "image/png", "TryExec=/nonexistent/viewer\n"));
    WriteFile(QStringLiteral("data/applications/editor.desktop"), Entry("Editor", recorder + " %f", "text/plain"));
    WriteFile(QStringLiteral("data/applications/mimeapps.list"), "[Default Applications]\nimage/png=viewer-b.desktop;\n");

    const ModelViewController::XdgFolders folders = Folders();
    // Qt's MIME database is found through the same variables: the system's stays in reach.
    QDir().mkpath(folders.data.value(1));
    QFile::link(QStringLiteral("/usr/share/mime"), folders.data.value(1) + QStringLiteral("/mime"));
    for (const char* variable : Variables) {
        // An unset variable is saved as a null value, which the destructor tells apart from one
        // set to an empty string.
        saved_.insert(variable, qgetenv(variable));
    }
    qputenv("XDG_DATA_HOME", folders.data.value(0).toUtf8());
    qputenv("XDG_DATA_DIRS", folders.data.value(1).toUtf8());
    qputenv("XDG_CONFIG_HOME", folders.config.value(0).toUtf8());
    qputenv("XDG_CONFIG_DIRS", folders.config.value(1).toUtf8());
}

XdgFixture::~XdgFixture()
{
    for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
        if (it.value().isNull())
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
}

ModelViewController::XdgFolders XdgFixture::Folders() const
{
    // The second folders of each kind exist and hold nothing.
    return { { folder_.filePath(QStringLiteral("config")), folder_.filePath(QStringLiteral("config-dirs")) },
        { folder_.filePath(QStringLiteral("data")), folder_.filePath(QStringLiteral("data-dirs")) } };
}

QString XdgFixture::RecordPath() const
{
    return folder_.filePath(QStringLiteral("record"));
}

QStringList XdgFixture::WaitForRecord(int timeoutMs) const
{
    // The program runs detached: its finished record is the only sign of it.
    const QDeadlineTimer deadline(timeoutMs);
    // On a timeout the loop just ends; the open below then fails and gives the empty list.
    while (!QFileInfo::exists(RecordPath()) && !deadline.hasExpired())
        QThread::msleep(10);
    QFile file(RecordPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The final newline makes an empty last element: "1\n/a.png\n" splits into "1", "/a.png" and
    // "". Just one is removed, so an empty last argument is kept.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void XdgFixture::WriteFile(const QString& relativePath, const QByteArray& content) const
{
    const QString path = folder_.filePath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}
