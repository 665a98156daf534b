#include "model/stream/ReadStreamData.h"
#include "tests/fentrix/MediaSamples.h"
#include "tests/fentrix/MemoryStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stream that claims a size no array can hold, over the bytes it has.
class HugeStream : public MemoryStream {
public:
    explicit HugeStream(std::vector<unsigned char> bytes)
        : MemoryStream(std::move(bytes))
    {
    }
    int64_t GetSize() override { return int64_t(3) << 30; }
};

QByteArray ArrayOf(const std::vector<unsigned char>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

} // namespace

// A stored file's size is a number the case holds: what is read of it is its first bytes up to the bound, from its
// start wherever the stream stood, and the size says whether it was cut.
TEST(ReadStreamDataTest, ReadsAtMostTheBoundFromTheFilesStartAndTellsItsSize)
{
    const std::vector<unsigned char> png = MediaSamples::Png();
    const int size = static_cast<int>(png.size());
    const struct {
        const char* what;
        int bound;
        int read;
    } cases[] = {
        { "a file within the bound", size + 1, size },
        { "a file of the bound", size, size },
        { "a file past the bound", size - 1, size - 1 },
        { "a bound of nothing", 0, 0 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        MemoryStream stream(png);
        int64_t position = 0;
        stream.Seek(10, PluginManager::INStream::FromBegin, &position);
        int64_t told = -1;
        EXPECT_EQ(Utils::ReadStreamData(stream, test.bound, &told), ArrayOf(png).left(test.read));
        EXPECT_EQ(told, size);
        EXPECT_EQ(stream.BytesRead(), test.read);
    }
    MemoryStream empty({});
    int64_t told = -1;
    EXPECT_TRUE(Utils::ReadStreamData(empty, 100, &told).isEmpty());
    EXPECT_EQ(told, 0);
}

// A file larger than an array can hold was refused whole; its first bytes are read like any other file's.
TEST(ReadStreamDataTest, ReadsTheFirstBytesOfAFileTooLargeForOneArray)
{
    const std::vector<unsigned char> text = MediaSamples::Text();
    HugeStream stream(text);
    int64_t told = 0;
    EXPECT_EQ(Utils::ReadStreamData(stream, 8, &told), ArrayOf(text).left(8));
    EXPECT_EQ(told, int64_t(3) << 30);
    EXPECT_EQ(stream.BytesRead(), 8);
}
