/*
 * Checks how names coming from a device are turned into single file names and then into paths that
 * are not yet taken. The limit is counted in UTF-8 bytes, not characters, and a cut has to keep
 * both whole characters and the suffix where it can. UniqueExportPath is tested against real files
 * in a temporary folder: each file created makes the next call count one further.
 */
#include "mvc/SafeFileName.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using ModelViewController::MaxFileNameBytes;
using ModelViewController::SafeFileNameComponent;
using ModelViewController::UniqueExportPath;

int Bytes(const QString& text)
{
    return text.toUtf8().size();
}

TEST(SafeFileNameTest, DeviceNamesBecomeOneComponent)
{
    // Each separator or control character becomes one underscore, so the bell and line feed give
    // "__". Only an empty name, "." and ".." are replaced entirely; "..." is an ordinary name.
    const struct {
        QString name;
        QString safe;
    } cases[] = {
        { "photo.jpg", "photo.jpg" },
        { "../../x.jpg", ".._.._x.jpg" },
        { "/etc/passwd", "_etc_passwd" },
        { "a/b.jpg", "a_b.jpg" },
        { "a\\b.jpg", "a_b.jpg" },
        { QString("bell\a\nline") + QChar(0x7f) + QChar(u'\0') + ".png", "bell__line__.png" },
        { "", "unnamed" },
        { ".", "unnamed" },
        { "..", "unnamed" },
        { "...", "..." },
        { "name with \"quotes\" and blanks.png", "name with \"quotes\" and blanks.png" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeFileNameComponent(c.name), c.safe) << c.name.toStdString();
}

TEST(SafeFileNameTest, LongNamesAreCutInTheBaseNameToLeaveTheRoomAsked)
{
    // Three bytes per character: a cut at a byte count would split one.
    const QString base = QString(200, QChar(0x20AC));
    // With room 8, 255 - 8 - 5 for ".jpeg" leaves 242 bytes, which hold 80 characters of three
    // bytes. That makes 245 bytes, within three of the 247 allowed.
    for (const int room : { 0, 3, 7, 8 }) {
        const QString safe = SafeFileNameComponent(base + ".jpeg", room);
        EXPECT_LE(Bytes(safe) + room, MaxFileNameBytes) << room;
        EXPECT_GT(Bytes(safe) + room, MaxFileNameBytes - 3) << room;
        EXPECT_TRUE(safe.endsWith(QString(QChar(0x20AC)) + ".jpeg")) << room;
    }
    // A character outside the basic plane is never split in two.
    const QString wide = QString::fromUcs4(U"\U0001F600").repeated(100);
    const QString cut = SafeFileNameComponent(wide);
    EXPECT_EQ(cut.size() % 2, 0);
    // Each character takes four bytes and two QChars: 63 of them make 252 bytes, and a 64th would
    // pass 255.
    EXPECT_EQ(Bytes(cut), 252);
    // A suffix that leaves no room for a base name is cut with the rest.
    EXPECT_EQ(Bytes(SafeFileNameComponent("x." + QString(300, 'y'))), MaxFileNameBytes);
    EXPECT_EQ(SafeFileNameComponent(QString(300, 'z')), QString(255, 'z'));
}

TEST(SafeFileNameTest, UniquePathsCountUpInParentheses)
{
    TempFolder folder;
    const QString root = folder.Path();
    EXPECT_EQ(UniqueExportPath(root, "a.jpg"), root + "/a.jpg");
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(root + "/a.jpg").open(QIODevice::WriteOnly);
    EXPECT_EQ(UniqueExportPath(root, "a.jpg"), root + "/a(1).jpg");
    QFile(root + "/a(1).jpg").open(QIODevice::WriteOnly);
    EXPECT_EQ(UniqueExportPath(root, "a.jpg"), root + "/a(2).jpg");

    QFile(root + "/blob").open(QIODevice::WriteOnly);
    // A name without a suffix still gets the dot after its number.
    EXPECT_EQ(UniqueExportPath(root, "blob"), root + "/blob(1).");
    // A dangling link is taken: writing through it would land elsewhere.
    ASSERT_TRUE(QFile::link(root + "/nowhere/target", root + "/link.png"));
    EXPECT_EQ(UniqueExportPath(root, "link.png"), root + "/link(1).png");
    EXPECT_EQ(UniqueExportPath(root, "../up.png"), root + "/.._up.png");

    // The number fits within the component's limit.
    const QString longName = QString(400, 'l') + ".jpg";
    const QString first = UniqueExportPath(root, longName);
    EXPECT_EQ(Bytes(first.mid(root.size() + 1)), MaxFileNameBytes);
    ASSERT_TRUE(QFile(first).open(QIODevice::WriteOnly));
    const QString second = UniqueExportPath(root, longName);
    // "(1).jpg" takes seven bytes, leaving at most 248 for the letters.
    EXPECT_TRUE(second.endsWith("(1).jpg"));
    EXPECT_LE(Bytes(second.mid(root.size() + 1)), MaxFileNameBytes);
    EXPECT_TRUE(QFile(second).open(QIODevice::WriteOnly));
}

} // namespace
