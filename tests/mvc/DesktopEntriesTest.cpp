/*
 * Checks the path from a MIME type to a running program: desktop entries are looked up in the
 * fixture's folders, an Exec line is split into an argument list, and that list is started as a
 * detached process. Lookup results are compared as ordered lists of names, because the order
 * decides which application is the default. XdgFixture must outlive the lookups and starts that
 * depend on its folders.
 */
#include "mvc/DesktopEntries.h"
#include "mvc/DesktopEntryLaunch.h"
#include "tests/mvc/support/XdgFixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using namespace ModelViewController;

QStringList Names(const QList<DesktopApplication>& applications)
{
    QStringList names;
    for (const DesktopApplication& application : applications)
        names.append(application.name);
    return names;
}

TEST(DesktopEntriesTest, VisibleEntriesOfTheTypeWithTheDefaultFirst)
{
    XdgFixture desktop;
    EXPECT_EQ(Names(ApplicationsForMimeType("image/png", desktop.Folders())), QStringList({ "Viewer B", "Viewer A" }));
    EXPECT_EQ(Names(ApplicationsForMimeType("text/plain", desktop.Folders())), QStringList({ "Editor" }));
    EXPECT_TRUE(ApplicationsForMimeType("application/pdf", desktop.Folders()).isEmpty());
    // The environment's folders are the fixture's while it lives.
    EXPECT_EQ(Names(ApplicationsForMimeType("image/png")), QStringList({ "Viewer B", "Viewer A" }));

    // value(0) yields a default-constructed record for an empty list, so a failed lookup shows as
    // a wrong id instead of an out-of-range access.
    const DesktopApplication viewer = ApplicationsForMimeType("image/gif", desktop.Folders()).value(0);
    EXPECT_EQ(viewer.id, "viewer-b.desktop");
    EXPECT_EQ(viewer.icon, "viewer-b");
}

TEST(DesktopEntriesTest, MimeAppsListsAddAndRemoveAssociations)
{
    XdgFixture desktop;
    const XdgFolders folders = desktop.Folders();
    QFile list(folders.config.value(0) + "/mimeapps.list");
    ASSERT_TRUE(folders.config.size() > 0);
    // Opening a QFile for writing does not create its parent folders.
    QDir().mkpath(folders.config.value(0));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The user's list outranks the data folder's: its default wins and its removal holds below it.
    list.write("[Default Applications]\nimage/png=missing-viewer.desktop;viewer-a.desktop\n"
               "[Added Associations]\ntext/plain=viewer-a.desktop;\n"
               "[Removed Associations]\nimage/png=viewer-b.desktop;\n");
    list.close();
    // The missing default is skipped, so viewer-a.desktop comes next, and the removal drops Viewer
    // B.
    EXPECT_EQ(Names(ApplicationsForMimeType("image/png", folders)), QStringList({ "Viewer A" }));
    EXPECT_EQ(Names(ApplicationsForMimeType("text/plain", folders)), QStringList({ "Viewer A", "Editor" }));
}

TEST(DesktopEntriesTest, ExecExpandsFieldCodesIntoSeparateArguments)
{
    // Spaces, quotes and $(x) must all reach the program unchanged within one argument.
    const QString file = "/tmp/a b \"c\" $(x).png";
    // An Exec line without a usable field code gets the file appended: "viewer" becomes viewer
    // plus the file. An empty list means no command, as for an unclosed quote or a lone %f, which
    // names no program.
    const struct {
        QString exec;
        QStringList line;
    } cases[] = {
        { "viewer %f", { "viewer", file } },
        { "viewer %U", { "viewer", file } },
        { "viewer --open=%u", { "viewer", "--open=" + file } },
        { "viewer %i %c %k -x %F", { "viewer", "-x", file } },
        { "viewer", { "viewer", file } },
        { "\"/opt/my viewer/bin\" \"two words\" %f", { "/opt/my viewer/bin", "two words", file } },
        { "viewer \"\\\"quoted\\\" \\\\ \\$HOME\" %f", { "viewer", "\"quoted\" \\ $HOME", file } },
        // Inside quotes a field code is text: a file name never enters a shell's command text.
        { "sh -c \"cat %f\"", { "sh", "-c", "cat %f", file } },
        { "viewer 100%% %f", { "viewer", "100%", file } },
        { "viewer \"unterminated %f", {} },
        { "%f", {} },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExecCommandLine(c.exec, file), c.line) << c.exec.toStdString();
}

TEST(DesktopEntriesTest, TheProgramStartsDetachedWithTheFileAsOneArgument)
{
    XdgFixture desktop;
    // Viewer B is the default at index 0, which leaves Viewer A at index 1.
    const DesktopApplication viewer = ApplicationsForMimeType("image/png", desktop.Folders()).value(1);
    ASSERT_EQ(viewer.name, "Viewer A");
    const QString file = "/tmp/name with 'single' and \"double\" quotes; $(rm -rf x).png";
    ASSERT_TRUE(StartApplicationDetached(viewer, file));
    // The detached process runs on its own, so its record has to be waited for; the leading 2
    // matches the two arguments after it.
    EXPECT_EQ(desktop.WaitForRecord(), QStringList({ "2", "--view", file }));

    // An absolute path and a bare name that needs a search must both report failure.
    EXPECT_FALSE(StartApplicationDetached({ "x", "X", "/nonexistent/program %f", {}, {} }, file));
    EXPECT_FALSE(StartApplicationDetached({ "x", "X", "no-such-program-of-this-system %f", {}, {} }, file));
}

} // namespace
