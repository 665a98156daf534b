/*
 * Checks the bytes a ContentReader yields for seeded patterns, tiny media files and drawn
 * pictures. The tests fill in a Content, build a reader from it and read to the end, since a
 * reader moves forward and returns 0 once it is used up. The results are compared with known
 * hashes, with the media table itself, or with pixels worked out again from the seed.
 */
#include "plugins/scenario/ContentReader.h"
#include "plugins/scenario/Media.h"
#include "tests/plugins/RecordingHost.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

namespace {

// Leaves the kind at its default, which the reader must take as the seeded pattern.
Scenario::Content Pattern(uint64_t size, uint32_t seed)
{
    Scenario::Content content;
    content.size = size;
    content.seed = seed;
    return content;
}

// Hashes computed independently from the documented rule, so that a change of the rule cannot go unseen:
// scenario authors and tests rely on knowing the bytes in advance.
TEST(ContentReaderTest, PatternBytesFollowTheDocumentedRuleWhateverThePieceSize)
{
    struct Case {
        uint64_t size;
        uint32_t seed;
        const char* sha256;
    };
    const Case cases[] = {
        { 1000, 7, "1c98cfac81f9df740b5660dd7a9c299d7df2640a4aafacf3e954209413734070" },
        { 13, 1, "a52f6e92483377afb447678f29cecf3d85980cb3af28d5311ceb9014bff18199" },
        { 0, 0, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
    };
    for (const Case& c : cases) {
        // Pieces of 3 split the 1000 bytes into 333 full reads and one of a single byte, pieces of
        // 8 split 13 into 8 and 5, and 4096 exceeds each of the sizes, so short last reads are
        // covered.
        for (size_t piece : { size_t(1), size_t(3), size_t(8), size_t(4096) }) {
            // Reading moves the position, so each piece size needs a fresh reader.
            Scenario::ContentReader reader(Pattern(c.size, c.seed));
            EXPECT_EQ(Sha256Of(reader, piece), c.sha256) << c.size << " bytes of seed " << c.seed << " in pieces of " << piece;
            EXPECT_EQ(reader.Position(), c.size);
        }
    }
}

TEST(ContentReaderTest, MediaContentIsTheTinyFileAndItsSize)
{
    Scenario::Content content;
    content.kind = Scenario::Content::Kind::Media;
    content.media = "gif";
    Scenario::ContentReader reader(content);
    const std::vector<uint8_t>& gif = *Scenario::Media::Find("gif");
    ASSERT_EQ(reader.Size(), gif.size());
    // Ten bytes more than the content, to show that a read stops at the end and reports the true
    // number of bytes.
    std::vector<uint8_t> read(gif.size() + 10);
    EXPECT_EQ(reader.Read(read.data(), read.size()), gif.size());
    read.resize(gif.size());
    EXPECT_EQ(read, gif);
    EXPECT_EQ(reader.Read(read.data(), read.size()), 0u);

    content.media = "bmp";
    // An unknown media name fails when the reader is built, not at the first read.
    EXPECT_THROW(Scenario::ContentReader { content }, std::runtime_error);
}

// A drawn picture is a JPEG of the size asked for, whose pixels follow the documented rule within what the
// encoding loses: the disc in the first colour's opposite, elsewhere the diagonal blend of the two colours.
TEST(ContentReaderTest, APictureIsAJpegDrawnFromItsSeed)
{
    auto picture = [](uint32_t seed) {
        Scenario::Content content;
        content.kind = Scenario::Content::Kind::Picture;
        content.width = 64;
        content.height = 48;
        content.seed = seed;
        Scenario::ContentReader reader(content);
        std::vector<uint8_t> bytes(reader.Size());
        EXPECT_EQ(reader.Read(bytes.data(), bytes.size()), bytes.size());
        EXPECT_EQ(reader.Read(bytes.data(), bytes.size()), 0u);
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    };
    const QByteArray drawn = picture(5);
    EXPECT_TRUE(drawn.startsWith("\xff\xd8\xff"));
    // The same seed must give identical bytes, and another seed a different file.
    EXPECT_EQ(picture(5), drawn);
    EXPECT_NE(picture(6), drawn);

    const QImage decoded = QImage::fromData(drawn, "JPEG");
    ASSERT_EQ(decoded.size(), QSize(64, 48));
    // The drawing depends on these 64 bits alone, taken as eight bytes from the lowest up: 0 to 2
    // are the first colour, 3 to 5 the second, 6 and 7 place the centre of the disc.
    const uint64_t bits = Scenario::ContentReader::SplitMix64(5);
    auto byte = [bits](int index) { return static_cast<int>((bits >> (8 * index)) & 0xff); };
    // Scales a byte to the picture, so the centre is always inside it: 128 gives 32 of 64 across
    // and 24 of 48 down, 255 gives 63 and 47.
    const QPoint centre(byte(6) * 64 / 256, byte(7) * 48 / 256);
    // The corner farthest from the disc is outside it, whichever corner that is.
    const QPoint corner(centre.x() < 32 ? 63 : 0, centre.y() < 24 ? 47 : 0);
    // The blend runs along x + y, from 0 at the top left to 63 + 47 = 110 at the bottom right; the
    // top right corner is thus 63/110 of the way to the second colour.
    const int part = corner.x() + corner.y();
    const QColor expectedCorner(byte(0) + (byte(3) - byte(0)) * part / 110, byte(1) + (byte(4) - byte(1)) * part / 110,
        byte(2) + (byte(5) - byte(2)) * part / 110);
    const QColor expectedDisc(255 - byte(0), 255 - byte(1), 255 - byte(2));
    for (const auto& [point, expected] : { std::pair(centre, expectedDisc), std::pair(corner, expectedCorner) }) {
        // JPEG does not keep exact colours, hence the tolerance of 12 per channel below.
        const QColor pixel = decoded.pixelColor(point);
        EXPECT_NEAR(pixel.red(), expected.red(), 12) << point.x() << "," << point.y();
        EXPECT_NEAR(pixel.green(), expected.green(), 12) << point.x() << "," << point.y();
        EXPECT_NEAR(pixel.blue(), expected.blue(), 12) << point.x() << "," << point.y();
    }
}

TEST(ContentReaderTest, TinyMediaCarryTheSignaturesOfTheirFormats)
{
    auto startsWith = [](const char* name, const std::string& prefix, size_t offset = 0) {
        const std::vector<uint8_t>& bytes = *Scenario::Media::Find(name);
        return std::string(bytes.begin() + offset, bytes.begin() + offset + prefix.size()) == prefix;
    };
    EXPECT_TRUE(startsWith("png", "\x89PNG\r\n\x1a\n"));
    EXPECT_TRUE(startsWith("gif", "GIF89a"));
    // An MP4 file begins with a four-byte box size, so its signature starts at offset 4.
    EXPECT_TRUE(startsWith("mp4", "ftypisom", 4));
    // Find answers an unknown name with null, so callers must check before they dereference.
    EXPECT_EQ(Scenario::Media::Find("jpeg"), nullptr);
}

} // namespace
