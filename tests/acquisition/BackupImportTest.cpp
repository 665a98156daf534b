// The phone-backup import plug-in, loaded from plugins/ by the loader library, mirrors a folder into a real
// case through the acquisition manager.

#include "plugins/scenario/Media.h"
#include "tests/acquisition/support/StandinCaseFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

// A test first lays out the folder on disk with Put or mkpath and then passes Backup() to the
// fixture's Import. It alone decides whether files or only directories are there to import.
class BackupImportTest : public StandinCaseFixture {
protected:
    // Writes a file below the backup folder, making its folders.
    QByteArray Put(const QString& relativePath, const QByteArray& content)
    {
        const QString path = Backup() + '/' + relativePath;
        // QFile creates no missing directories, so the parents come first: "Library/SMS/sms.db"
        // needs backup/Library/SMS. mkpath also succeeds on directories that already exist.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // The bytes come back so that a test can hash what it wrote. The QFile destructor closes
        // the file here, so its buffered content is on disk before an import reads it.
        return content;
    }
    QString Backup() const { return folder_.File("backup"); }
};

QString Sha1(const QByteArray& content)
{
    // toHex gives lowercase digits, hence the toLower on the stored value in the comparisons.
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
}

} // namespace

TEST_F(BackupImportTest, AFolderIsMirroredWithItsFilePropertiesIntoACaseThatValidates)
{
    const QByteArray manifest = Put("Manifest.plist", "<plist>backup</plist>");
    const std::vector<uint8_t>& png = *Scenario::Media::Find("png");
    const QByteArray picture
        = Put("Media/DCIM/IMG_0001.PNG", QByteArray(reinterpret_cast<const char*>(png.data()), int(png.size())));
    const QByteArray database = Put("Library/SMS/sms.db", QByteArray(70000, 'x'));
    ASSERT_TRUE(QDir().mkpath(Backup() + "/Library/Empty"));

    const PluginManager::Status status = Import(Backup());
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
    EXPECT_FALSE(CaseWasEmpty());
    EXPECT_EQ(RootPluginId(), 8198);

    const StoredTree tree = ReadStoredTree();
    QStringList paths;
    for (const auto& item : tree)
        paths.append(item.first);
    // Order counts as well as content. Three files, one empty folder and the folders between them
    // make nine entries, the backup folder itself being the topmost.
    EXPECT_EQ(paths,
        (QStringList { "backup", "backup/Library", "backup/Library/Empty", "backup/Library/SMS", "backup/Library/SMS/sms.db",
            "backup/Manifest.plist", "backup/Media", "backup/Media/DCIM", "backup/Media/DCIM/IMG_0001.PNG" }));
    const QMap<QString, QString>& stored = tree.at("backup/Library/SMS/sms.db");
    // The stored path starts below the backup folder, while the tree's key includes "backup".
    EXPECT_EQ(stored.value("Path"), "Library/SMS/sms.db");
    EXPECT_EQ(stored.value("Size"), "70000");
    EXPECT_EQ(stored.value("SHA1").toLower(), Sha1(database));
    EXPECT_EQ(tree.at("backup/Manifest.plist").value("SHA1").toLower(), Sha1(manifest));
    EXPECT_EQ(tree.at("backup/Media/DCIM/IMG_0001.PNG").value("SHA1").toLower(), Sha1(picture));
    EXPECT_EQ(SealAndValidate(), QStringList { "good" });
}

TEST_F(BackupImportTest, AFolderWithoutFilesLeavesTheCaseEmptyAndSaysSo)
{
    // The same empty folder is stored when files lie beside it; alone it must leave no node at
    // all.
    ASSERT_TRUE(QDir().mkpath(Backup() + "/Library/Empty"));
    const PluginManager::Status status = Import(Backup());
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
    EXPECT_TRUE(CaseWasEmpty());
    EXPECT_TRUE(ReadStoredTree().empty());
}
