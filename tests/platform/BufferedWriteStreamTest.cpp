/*
 * Exercises a buffered file stream on real files in a temporary folder: when bytes leave its
 * buffer, the texts of its errors, its rename and the close-on-exec flag of its descriptor. File
 * sizes and descriptor flags are read from the file system and /proc, so these checks don't depend
 * on what the stream reports about itself.
 */
#include "platform/io/BufferedWriteStream.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>

using Utilities::IO::BufferedWriteStream;

TEST(BufferedWriteStreamTest, SmallWritesAreBufferedUntilTheyNoLongerFit)
{
    TempFolder folder;
    const std::string path = folder.FileUtf8("buffered.bin");
    BufferedWriteStream stream(8);
    stream.Open(path.c_str());
    const uint8_t bytes[9] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    auto size = [&] {
        // Empties the C library's output buffers, so that bytes waiting there are not mistaken for
        // bytes held by the stream under test.
        std::fflush(nullptr);
        return QFileInfo(QString::fromStdString(path)).size();
    };
    stream.Write(bytes, 3);
    stream.Write(bytes, 3);
    EXPECT_EQ(size(), 0);
    stream.Write(bytes, 3); // six held bytes go out first, the new three are held
    EXPECT_EQ(size(), 6);
    stream.Flush();
    EXPECT_EQ(size(), 9);
    stream.Write(bytes, 3);
    stream.Write(bytes, 8); // at the capacity: the buffer, then the bytes, go straight out
    stream.Flush();
    EXPECT_EQ(size(), 9 + 3 + 8);
    stream.Close();
}

TEST(BufferedWriteStreamTest, ErrorsCarryTheirTexts)
{
    BufferedWriteStream stream(0);
    const uint8_t byte = 0;
    try {
        stream.Write(&byte, 1);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "<BufferedWriteStream::AssertIsOpen> : File not opened.");
    }
    try {
        stream.Open(nullptr);
        FAIL();
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "<BufferedWriteStream::AssertFileName> : Null pointer passed.");
    }
    // Without an open file the position reads as 0, where Write raises an error.
    EXPECT_EQ(stream.Tell(), 0u);
}

TEST(BufferedWriteStreamTest, RenameToTheSamePathDeletesNothing)
{
    TempFolder folder;
    const std::string path = folder.FileUtf8("same.bin");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    // Both names are one file here, so a rename that first removed its target would destroy the
    // source.
    EXPECT_TRUE(BufferedWriteStream::RenameFile(path.c_str(), path.c_str()));
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    const std::string other = folder.FileUtf8("other.bin");
    EXPECT_TRUE(BufferedWriteStream::RenameFile(path.c_str(), other.c_str()));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
}

// The program's logs are written through this stream: no program that it starts may hold them.
TEST(BufferedWriteStreamTest, TheFileIsClosedOnExec)
{
    TempFolder folder;
    const QString path = folder.File("log.txt");
    BufferedWriteStream stream(8);
    stream.Open(path.toUtf8().constData());
    struct stat file { };
    // Device and inode together identify the file, which finds its descriptor without asking the
    // stream for it.
    ASSERT_EQ(::stat(path.toUtf8().constData(), &file), 0);
    int flags = -1;
    for (const QFileInfo& entry :
        QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat held { };
        // The listing can name descriptors closed since, such as the one that read the folder;
        // stat fails on them and they are passed over.
        if (::stat(entry.filePath().toUtf8().constData(), &held) == 0 && held.st_dev == file.st_dev && held.st_ino == file.st_ino)
            flags = ::fcntl(entry.fileName().toInt(), F_GETFD);
    }
    ASSERT_NE(flags, -1) << "no descriptor of the stream's file";
    EXPECT_TRUE(flags & FD_CLOEXEC);
    stream.Close();
}
