/*
 * Finds the installed applications for a MIME type from desktop entries and mimeapps.list files.
 * FromEnvironment supplies the folders, most important first, and that order settles conflicts:
 * the first entry with an ID, the first usable default and the earlier removal win.
 * ApplicationsForMimeType parses the entries, merges the association lists over them, and returns
 * the default, then the added applications, then those that declare the type themselves. Nothing
 * is cached, so each call reads the files again.
 */
#include "mvc/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

#include <map>

namespace ModelViewController {

namespace {

    using Group = QHash<QString, QString>;
    using Groups = QHash<QString, Group>;

    // The groups of a desktop entry or mimeapps.list file as key -> raw value; comments and blank lines skipped.
    Groups ReadKeyFile(const QString& path)
    {
        Groups groups;
        QFile file(path);
        // A file that cannot be opened gives no groups: a mimeapps.list then adds no associations,
        // and a desktop entry comes out unusable because its Type is missing.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return groups;
        QTextStream in(&file);
        in.setCodec("UTF-8");
        QString group;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                // Drops the two brackets: "[Desktop Entry]" has 15 characters, so the 13 from
                // index 1 remain. A group that appears twice is merged under one name.
                group = line.mid(1, line.size() - 2);
                continue;
            }
            const int equals = line.indexOf(QLatin1Char('='));
            // Skips lines without an equals sign (-1), with an empty key (0), or ahead of the
            // first group header.
            if (equals <= 0 || group.isEmpty())
                continue;
            const QString key = line.left(equals).trimmed();
            // The first occurrence of a key counts.
            if (!groups[group].contains(key))
                groups[group].insert(key, line.mid(equals + 1).trimmed());
        }
        return groups;
    }

    // The general escapes of string values: \s, \n, \t, \r and \\.
    QString Unescape(const QString& value)
    {
        QString text;
        for (int i = 0; i < value.size(); ++i) {
            const QChar character = value.at(i);
            // A backslash at the very end has nothing to escape and is kept as it is.
            if (character != QLatin1Char('\\') || i + 1 == value.size()) {
                text += character;
                continue;
            }
            // Moving past the escaped character keeps it from being read again: two backslashes
            // followed by n give one backslash and an n, not a line break.
            const QChar next = value.at(++i);
            switch (next.unicode()) {
            case 's':
                text += QLatin1Char(' ');
                break;
            case 'n':
                text += QLatin1Char('\n');
                break;
            case 't':
                text += QLatin1Char('\t');
                break;
            case 'r':
                text += QLatin1Char('\r');
                break;
            case '\\':
                text += QLatin1Char('\\');
                break;
            default:
                // Other escapes (\; in lists) are left for the list split.
                text += character;
                text += next;
            }
        }
        return text;
    }

    // Splits a raw value at its semicolons, dropping empty items, so a closing semicolon adds
    // nothing. An escaped semicolon stays in its item: "a\;b;c;" gives "a;b" and "c".
    QStringList SplitList(const QString& value)
    {
        QStringList items;
        QString item;
        for (int i = 0; i < value.size(); ++i) {
            if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size() && value.at(i + 1) == QLatin1Char(';')) {
                item += QLatin1Char(';');
                ++i;
            } else if (value.at(i) == QLatin1Char(';')) {
                if (!item.trimmed().isEmpty())
                    items.append(item.trimmed());
                item.clear();
            } else {
                item += value.at(i);
            }
        }
        if (!item.trimmed().isEmpty())
            items.append(item.trimmed());
        return items;
    }

    QString LocalisedValue(const Group& entry, const QString& key)
    {
        const QString locale = QLocale::system().name();
        // Tries the most specific key first: under the locale de_DE, Name[de_DE], then Name[de],
        // and after the loop plain Name.
        for (const QString& variant : { key + '[' + locale + ']', key + '[' + locale.section(QLatin1Char('_'), 0, 0) + ']' }) {
            if (entry.contains(variant))
                return Unescape(entry.value(variant));
        }
        return Unescape(entry.value(key));
    }

    // Only the exact lower-case word counts; a missing key reads as false.
    bool IsTrue(const Group& entry, const QString& key)
    {
        return entry.value(key) == QLatin1String("true");
    }

    // An entry without TryExec passes. An absolute path must be an executable file; a bare name is
    // looked up in the PATH.
    bool TryExecFound(const Group& entry)
    {
        const QString program = Unescape(entry.value(QStringLiteral("TryExec")));
        if (program.isEmpty())
            return true;
        if (QDir::isAbsolutePath(program))
            return QFileInfo(program).isExecutable();
        return !QStandardPaths::findExecutable(program).isEmpty();
    }

    // An unusable entry is kept with its flag cleared instead of being dropped, because its ID
    // must still hide the same ID in later folders.
    struct ParsedEntry {
        DesktopApplication application;
        QStringList mimeTypes;
        bool usable = false;
    };

    ParsedEntry ParseEntry(const QString& id, const QString& path)
    {
        ParsedEntry parsed;
        const Group entry = ReadKeyFile(path).value(QStringLiteral("Desktop Entry"));
        parsed.application = { id, LocalisedValue(entry, QStringLiteral("Name")), Unescape(entry.value(QStringLiteral("Exec"))),
            Unescape(entry.value(QStringLiteral("Icon"))), path };
        parsed.mimeTypes = SplitList(entry.value(QStringLiteral("MimeType")));
        parsed.usable = entry.value(QStringLiteral("Type")) == QLatin1String("Application") && !parsed.application.exec.isEmpty()
            && !IsTrue(entry, QStringLiteral("NoDisplay")) && !IsTrue(entry, QStringLiteral("Hidden")) && TryExecFound(entry);
        return parsed;
    }

    // Every entry by desktop file ID; an ID found in a more important folder hides the same ID further down,
    // unusable entries included (a Hidden entry deletes the ID).
    std::map<QString, ParsedEntry> ReadEntries(const QStringList& dataFolders)
    {
        // The map is sorted by ID, which later gives the applications that only declare the type a
        // stable order, whatever order the folders list their files in.
        std::map<QString, ParsedEntry> entries;
        for (const QString& data : dataFolders) {
            const QDir applications(data + QStringLiteral("/applications"));
            QDirIterator files(applications.path(), { QStringLiteral("*.desktop") }, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString path = files.next();
                QString id = applications.relativeFilePath(path);
                // Subfolders become part of the ID: applications/kde/viewer.desktop has the ID
                // kde-viewer.desktop, the form in which mimeapps.list names it.
                id.replace(QLatin1Char('/'), QLatin1Char('-'));
                if (entries.find(id) == entries.end())
                    entries.emplace(id, ParseEntry(id, path));
            }
        }
        return entries;
    }

    // The mimeapps.list files, most important first.
    QStringList MimeAppsLists(const XdgFolders& folders)
    {
        QStringList lists;
        for (const QString& config : folders.config)
            lists.append(config + QStringLiteral("/mimeapps.list"));
        for (const QString& data : folders.data)
            lists.append(data + QStringLiteral("/applications/mimeapps.list"));
        return lists;
    }

    QStringList FoldersOf(const char* variable, const QString& fallback)
    {
        QStringList folders;
        for (const QString& folder : qEnvironmentVariable(variable).split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            // The rules ignore relative paths.
            if (QDir::isAbsolutePath(folder))
                folders.append(folder);
        }
        // The fallback also applies when the variable is set but holds no absolute path.
        return folders.isEmpty() ? fallback.split(QLatin1Char(':')) : folders;
    }

    QString HomeFolder(const char* variable, const QString& fallback)
    {
        const QString folder = qEnvironmentVariable(variable);
        // An unset variable reads as an empty string, which is not absolute, so it takes the
        // fallback below the home folder just as a relative path does.
        return QDir::isAbsolutePath(folder) ? folder : QDir::homePath() + fallback;
    }

} // namespace

XdgFolders XdgFolders::FromEnvironment()
{
    XdgFolders folders;
    // The user's own folder goes ahead of the system ones, so that the user's entries and
    // associations take precedence.
    folders.config = QStringList(HomeFolder("XDG_CONFIG_HOME", QStringLiteral("/.config")))
        + FoldersOf("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    folders.data = QStringList(HomeFolder("XDG_DATA_HOME", QStringLiteral("/.local/share")))
        + FoldersOf("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    return folders;
}

QList<DesktopApplication> ApplicationsForMimeType(const QString& mimeType, const XdgFolders& folders)
{
    const std::map<QString, ParsedEntry> entries = ReadEntries(folders.data);
    // The lists may name applications that are not installed, so an ID has to be looked up before
    // it is trusted to have an entry.
    auto usable = [&entries](const QString& id) {
        const auto found = entries.find(id);
        return found != entries.end() && found->second.usable;
    };

    QString defaultId;
    QStringList added;
    QSet<QString> removed;
    for (const QString& list : MimeAppsLists(folders)) {
        const Groups groups = ReadKeyFile(list);
        if (defaultId.isEmpty()) {
            for (const QString& id : SplitList(groups.value(QStringLiteral("Default Applications")).value(mimeType))) {
                // An unusable or already removed default is passed over for the next candidate, in
                // this list or a less important one. At this point removed holds only the removals
                // of more important files.
                if (usable(id) && !removed.contains(id)) {
                    defaultId = id;
                    break;
                }
            }
        }
        // A removal holds for less important files and for the entries' own declarations, not for its own file.
        for (const QString& id : SplitList(groups.value(QStringLiteral("Added Associations")).value(mimeType))) {
            // If the first list removes an ID and the second adds it, it stays out. If the first
            // adds it and the second removes it, it stays in added, and the removal only stops the
            // entry's own declaration from counting.
            if (!removed.contains(id) && !added.contains(id))
                added.append(id);
        }
        for (const QString& id : SplitList(groups.value(QStringLiteral("Removed Associations")).value(mimeType)))
            removed.insert(id);
    }

    QStringList order;
    if (!defaultId.isEmpty())
        order.append(defaultId);
    // Added IDs have not been checked for usability, and one ID may come from several sources; the
    // last loop sorts out both.
    order += added;
    for (const auto& [id, entry] : entries) {
        if (entry.mimeTypes.contains(mimeType) && !removed.contains(id))
            order.append(id);
    }

    QList<DesktopApplication> applications;
    QSet<QString> listed;
    for (const QString& id : order) {
        // The first occurrence fixes the position: a default that is also added and declares the
        // type is listed once, at the top.
        if (listed.contains(id) || !usable(id))
            continue;
        listed.insert(id);
        // The lookup cannot fail here, because usable has just found the ID in the map.
        applications.append(entries.at(id).application);
    }
    return applications;
}

} // namespace ModelViewController
