#include "model/tree/BinaryWrapper.h"
#include "model/FileWriteGroup.h"
#include "model/detect/DetectorWrapper.h"
#include "tests/fentrix/MediaSamples.h"
#include "tests/model/BinaryFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

constexpr int BinaryIcon = 5;

class BinaryWrapperTest : public BinaryFixture {
protected:
    // What another connection sees of a file: its item, its chunks, whether it has a hash, its properties
    // and its type. Reading on this thread would itself commit what the thread has written.
    std::string SeenElsewhere(int binaryId)
    {
        QString seen;
        std::thread reader([&] {
            const QVariant item = Scalar(*database_, QStringLiteral("SELECT ID_KRITEM FROM BINARIES WHERE ID=?"), { binaryId });
            const int chunks
                = Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE ID_BINARY=?"), { binaryId }).toInt();
            const int icon = Scalar(*database_, QStringLiteral("SELECT ICON FROM KRITEMS WHERE ID=?"), { item }).toInt();
            seen = QStringLiteral("item=%1 chunks=%2 hash=%3 properties=%4 icon=%5")
                       .arg(item.isNull() ? 0 : 1)
                       .arg(chunks)
                       .arg(StoredHash(binaryId).isNull() ? 0 : 1)
                       .arg(item.isNull() ? 0 : database_->GetProperties(item.toInt()).size())
                       .arg(icon);
            database_->CloseThreadConnection();
        });
        reader.join();
        return seen.toStdString();
    }

    // An ordinary write on this thread, which commits the thread's running file group.
    void WriteSomethingElse() { root_->CreateFolder(QStringLiteral("Other")); }
};

} // namespace

TEST_F(BinaryWrapperTest, AWrittenFileGetsItsTypeSizeAndDigests)
{
    const struct {
        const char* name;
        std::function<Bytes()> make;
        int icon;
        const char* md5;
        const char* sha1;
    } cases[] = {
        { "png", MediaSamples::Png, 6, nullptr, nullptr },
        { "jpeg", MediaSamples::Jpeg, 6, nullptr, nullptr },
        { "mp4", MediaSamples::Mp4, 25, nullptr, nullptr },
        { "wav", MediaSamples::Wav, 7, nullptr, nullptr },
        { "random", [] { return RandomBytes(3 * 1024 * 1024 / 2); }, BinaryIcon, nullptr, nullptr },
        { "three chunks", [] { return RandomBytes(5 * 1024 * 1024 / 2, 9); }, BinaryIcon, nullptr, nullptr },
        // RFC 1321 and FIPS 180 known answers.
        { "abc",
            [] {
                return Bytes { 'a', 'b', 'c' };
            },
            BinaryIcon, "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { "million a", [] { return Bytes(1000000, 'a'); }, BinaryIcon, "7707d6ae4e027c70eea2a935c2296f21",
            "34aa973cd4c4daa4f61eeb2bdbad27316534016f" },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const Bytes bytes = test.make();
        PluginManager::BinaryCallbacks* binary = CreateBinary();
        EXPECT_EQ(IconOf(binary), BinaryIcon);
        WriteFile(binary, bytes, 65536);
        EXPECT_EQ(IconOf(binary), test.icon);
        const auto properties = PropertiesOf(binary);
        EXPECT_EQ(properties.value(QStringLiteral("Acquired file size ")), QString::number(bytes.size()));
        EXPECT_EQ(properties.value(QStringLiteral("MD5")), Md5Hex(bytes));
        EXPECT_EQ(properties.value(QStringLiteral("SHA1")), Sha1Hex(bytes));
        if (test.md5) {
            EXPECT_EQ(properties.value(QStringLiteral("MD5")), QLatin1String(test.md5));
            EXPECT_EQ(properties.value(QStringLiteral("SHA1")), QLatin1String(test.sha1));
        }
        EXPECT_EQ(StoredContent(BinaryIdOf(binary)), ToArray(bytes));
    }
}

TEST_F(BinaryWrapperTest, ReadingBackAddsNoProperty)
{
    PluginManager::BinaryCallbacks* binary = CreateBinary();
    const Bytes bytes = MediaSamples::Png();
    WriteFile(binary, bytes);
    const auto written = database_->GetProperties(ItemIdOf(binary));
    ASSERT_EQ(written.size(), 3);

    PluginManager::INStream* stream = Open(binary, 0);
    EXPECT_EQ(ReadWhole(*stream), ToArray(bytes));
    stream->Close();
    EXPECT_EQ(database_->GetProperties(ItemIdOf(binary)), written);

    // Writing the file again updates the three properties in place.
    const Bytes replacement = MediaSamples::Text();
    WriteFile(binary, replacement);
    const auto properties = PropertiesOf(binary);
    EXPECT_EQ(database_->GetProperties(ItemIdOf(binary)).size(), 3);
    EXPECT_EQ(properties.value(QStringLiteral("Acquired file size ")), QString::number(replacement.size()));
}

TEST_F(BinaryWrapperTest, ASecondStreamDropsTheFirstOnesUnstoredBytes)
{
    // Bytes the first stream only buffered are gone; the second stream writes the file whole.
    PluginManager::BinaryCallbacks* buffered = CreateBinary();
    Open(buffered, 2)->Write(RandomBytes(500, 1));
    const Bytes bytes = RandomBytes(700, 2);
    WriteFile(buffered, bytes);
    EXPECT_EQ(StoredContent(BinaryIdOf(buffered)), ToArray(bytes));
    EXPECT_EQ(StoredHash(BinaryIdOf(buffered)).toString(), Sha256Hex(bytes));
    EXPECT_EQ(PropertiesOf(buffered).value(QStringLiteral("Acquired file size ")), QStringLiteral("700"));

    PluginManager::BinaryCallbacks* binary = CreateBinary();
    PluginManager::INStream* first = Open(binary, 2);
    first->Write(RandomBytes(1024 * 1024 + 500, 1));
    // The first stream stored a chunk and no hash: erasing keeps such a file, and it takes no more bytes.
    PluginManager::INStream* second = Open(binary, 2);
    EXPECT_THROW(second->Write(RandomBytes(700, 2)), std::runtime_error);
    second->Close();
    EXPECT_EQ(StoredContent(BinaryIdOf(binary)).size(), 1024 * 1024);
    EXPECT_TRUE(StoredHash(BinaryIdOf(binary)).isNull());
    EXPECT_TRUE(PropertiesOf(binary).isEmpty());
    EXPECT_EQ(IconOf(binary), BinaryIcon);
}

TEST_F(BinaryWrapperTest, WithoutTheDetectionLibraryFilesKeepTheirType)
{
    TempFolder emptyFolder;
    Model::DetectorWrapper::SetLibraryFolder(emptyFolder.Path());
    Model::DetectorWrapper::FreeInstance();
    PluginManager::BinaryCallbacks* picture = CreateBinary(u"picture.png");
    PluginManager::BinaryCallbacks* video = CreateBinary(u"video.mp4");
    WriteFile(picture, MediaSamples::Png());
    WriteFile(video, MediaSamples::Mp4());
    Model::DetectorWrapper::SetLibraryFolder(QString());

    EXPECT_EQ(IconOf(picture), BinaryIcon);
    EXPECT_EQ(IconOf(video), BinaryIcon);
    EXPECT_EQ(PropertiesOf(picture).size(), 3);
    size_t notLoaded = 0;
    for (const auto& line : LogLines())
        notLoaded += line.find("Fentrix was not loaded.") != std::string::npos;
    EXPECT_EQ(notLoaded, 1u);
}

TEST_F(BinaryWrapperTest, FoldersHoldBinaries)
{
    PluginManager::BinaryCallbacks* binary = CreateBinary(u"photo.jpg");
    ASSERT_NE(binary, nullptr);
    const Bytes bytes = MediaSamples::Jpeg();
    WriteFile(binary, bytes);
    const int itemId = ItemIdOf(binary);
    QSqlQuery item
        = Execute(*database_, QStringLiteral("SELECT ICON, MEANING, DATATYPE, NAME FROM KRITEMS WHERE ID=?"), { itemId });
    ASSERT_TRUE(item.next());
    EXPECT_EQ(item.value(0).toInt(), 6);
    EXPECT_EQ(item.value(1).toInt(), 4);
    EXPECT_EQ(item.value(2).toInt(), 4);
    EXPECT_EQ(item.value(3).toString(), QStringLiteral("photo.jpg"));

    // Listed for a plug-in, the binary's table reads the same file.
    PluginManager::ChildData* children = nullptr;
    ASSERT_EQ(folder_->GetChildren(folder_->Node.UserData, &children), 1);
    EXPECT_EQ(children[0].meaning, 4);
    auto* listed = static_cast<PluginManager::BinaryCallbacks*>(children[0].table);
    EXPECT_EQ(BinaryIdOf(listed), BinaryIdOf(binary));
    PluginManager::INStream* stream = Open(listed, 0);
    EXPECT_EQ(ReadWhole(*stream), ToArray(bytes));
    stream->Close();

    // The host's own listing makes a binary wrapper with the binary's ID.
    const auto nodes = root_->GetSubNodes();
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_TRUE(nodes[0]->IsBinary());
    EXPECT_EQ(static_cast<int>(nodes[0]->GetID()), BinaryIdOf(binary));
}

TEST_F(BinaryWrapperTest, AFileCommitsWholeWithItsGroup)
{
    // The group's clock stands still: no Close finds it out of time.
    const auto now = std::chrono::steady_clock::now();
    database_->Transactions().SetFileWriteGroupClock([now] { return now; });
    PluginManager::BinaryCallbacks* binary = CreateBinary(u"picture.png");
    const int binaryId = BinaryIdOf(binary);
    // A picture of two chunks: the first is stored while the plug-in still writes.
    Bytes bytes = MediaSamples::Png();
    const Bytes tail = RandomBytes(3 * 1024 * 1024 / 2);
    bytes.insert(bytes.end(), tail.begin(), tail.end());

    PluginManager::INStream* stream = Open(binary, 2);
    stream->Write(bytes);
    EXPECT_EQ(SeenElsewhere(binaryId), "item=0 chunks=0 hash=0 properties=0 icon=0");
    stream->Close();
    // The group goes on past a small file; the thread's next other write commits it.
    EXPECT_EQ(SeenElsewhere(binaryId), "item=0 chunks=0 hash=0 properties=0 icon=0");
    WriteSomethingElse();
    EXPECT_EQ(SeenElsewhere(binaryId), "item=1 chunks=2 hash=1 properties=3 icon=6");
    EXPECT_EQ(StoredContent(binaryId), ToArray(bytes));
}

TEST_F(BinaryWrapperTest, AGroupCommitsAtTheCloseThatFindsItOutOfTime)
{
    auto now = std::chrono::steady_clock::now();
    database_->Transactions().SetFileWriteGroupClock([&now] { return now; });
    PluginManager::BinaryCallbacks* early = CreateBinary(u"early.bin");
    WriteFile(early, RandomBytes(1000, 1));
    PluginManager::BinaryCallbacks* late = CreateBinary(u"late.bin");
    PluginManager::INStream* stream = Open(late, 2);
    stream->Write(RandomBytes(1000, 2));
    // The clock stood still at the first Close, which left the group running.
    EXPECT_EQ(SeenElsewhere(BinaryIdOf(early)), "item=0 chunks=0 hash=0 properties=0 icon=0");
    now += Model::FileWriteGroup::MaxAge;
    stream->Close();
    EXPECT_EQ(SeenElsewhere(BinaryIdOf(early)), "item=1 chunks=1 hash=1 properties=3 icon=5");
    EXPECT_EQ(SeenElsewhere(BinaryIdOf(late)), "item=1 chunks=1 hash=1 properties=3 icon=5");
    database_->Transactions().SetFileWriteGroupClock(nullptr);
}

TEST_F(BinaryWrapperTest, AGroupCommitsAtTheCloseThatFillsIt)
{
    // Files of many chunks fill a group by their size alone; the clock stands still so that a slow
    // machine's first Close does not find the group out of time.
    const auto now = std::chrono::steady_clock::now();
    database_->Transactions().SetFileWriteGroupClock([now] { return now; });
    const Bytes first = RandomBytes(Model::FileWriteGroup::MaxBytes / 2, 1);
    const Bytes second = RandomBytes(Model::FileWriteGroup::MaxBytes / 2, 2);
    PluginManager::BinaryCallbacks* firstBinary = CreateBinary(u"first.bin");
    WriteFile(firstBinary, first);
    PluginManager::BinaryCallbacks* secondBinary = CreateBinary(u"second.bin");
    WriteFile(secondBinary, second);
    EXPECT_EQ(SeenElsewhere(BinaryIdOf(firstBinary)), "item=1 chunks=8 hash=1 properties=3 icon=5");
    EXPECT_EQ(SeenElsewhere(BinaryIdOf(secondBinary)), "item=1 chunks=8 hash=1 properties=3 icon=5");
    EXPECT_EQ(StoredHash(BinaryIdOf(secondBinary)).toString(), Sha256Hex(second));
}

TEST_F(BinaryWrapperTest, AnUnclosedFileIsCommittedByTheThreadsNextWriteAndCloseGoesOn)
{
    PluginManager::BinaryCallbacks* binary = CreateBinary();
    const int binaryId = BinaryIdOf(binary);
    const Bytes first = RandomBytes(3 * 1024 * 1024 / 2, 1);
    const Bytes second = RandomBytes(1000, 2);

    PluginManager::INStream* stream = Open(binary, 2);
    stream->Write(first);
    WriteSomethingElse();
    EXPECT_EQ(SeenElsewhere(binaryId), "item=1 chunks=1 hash=0 properties=0 icon=5");

    // The rest of the file goes on in a transaction of its own, which its Close commits; the hash
    // covers the whole file.
    stream->Write(second);
    stream->Close();
    EXPECT_EQ(SeenElsewhere(binaryId), "item=1 chunks=2 hash=1 properties=3 icon=5");
    Bytes whole = first;
    whole.insert(whole.end(), second.begin(), second.end());
    EXPECT_EQ(StoredContent(binaryId), ToArray(whole));
    EXPECT_EQ(StoredHash(binaryId).toString(), Sha256Hex(whole));
    EXPECT_EQ(PropertiesOf(binary).value(QStringLiteral("Acquired file size ")), QString::number(whole.size()));
}
