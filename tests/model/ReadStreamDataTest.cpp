#include "model/stream/ReadStreamData.h"
#include "tests/fentrix/MediaSamples.h"
#include "tests/fentrix/MemoryStream.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A stream that claims a size no array can hold.
class HugeStream : public MemoryStream {
public:
    HugeStream()
        : MemoryStream(MediaSamples::Text())
    {
    }
    int64_t GetSize() override { return int64_t(3) << 30; }
};

} // namespace

TEST(ReadStreamDataTest, ReadsTheWholeFileFromItsStart)
{
    const auto bytes = MediaSamples::Png();
    MemoryStream stream(bytes);
    int64_t position = 0;
    stream.Seek(10, PluginManager::INStream::FromBegin, &position);
    const QByteArray data = Utils::ReadStreamData(stream);
    EXPECT_EQ(data, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));

    MemoryStream empty({});
    EXPECT_TRUE(Utils::ReadStreamData(empty).isEmpty());
}

TEST(ReadStreamDataTest, RefusesAFileTooLargeForOneArray)
{
    TestLog log("read-stream-huge");
    HugeStream stream;
    try {
        Utils::ReadStreamData(stream);
        FAIL() << "a 3 GiB file was read into one array";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Stored file is too large to read at once.");
    }
    EXPECT_EQ(stream.BytesRead(), 0);
    EXPECT_EQ(log.CountLinesWith("too large to read at once"), 1u);
}
