/*
 * Turns a seed into JPEG bytes: the seed is mixed into one 64-bit number whose eight bytes give
 * two colours and a disc's place. The picture is painted pixel by pixel in memory and then encoded
 * into a byte array. Nothing is kept between calls.
 */
#include "plugins/scenario/DrawnPicture.h"

#include "plugins/scenario/ContentReader.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <stdexcept>

namespace Scenario {

namespace {

    // Photographs are stored as JPEG; this quality is a camera's usual one.
    constexpr int JpegQuality = 85;

    // Byte 0 is the lowest one: for 0x0A0B, index 0 gives 0x0B and index 1 gives 0x0A.
    uint8_t ByteOf(uint64_t value, int index)
    {
        return static_cast<uint8_t>(value >> (8 * index));
    }

    // A one-pixel picture has a diagonal of 0, so the test for 0 avoids a division by zero. From
    // 200 to 100 at part 1 of 4 gives 200 - 25 = 175.
    int Blend(int from, int to, int64_t part, int64_t whole)
    {
        return whole == 0 ? from : static_cast<int>(from + (to - from) * part / whole);
    }

} // namespace

std::vector<uint8_t> DrawPicture(int32_t width, int32_t height, uint32_t seed)
{
    const uint64_t drawn = ContentReader::SplitMix64(seed);
    const int first[3] = { ByteOf(drawn, 0), ByteOf(drawn, 1), ByteOf(drawn, 2) };
    const int second[3] = { ByteOf(drawn, 3), ByteOf(drawn, 4), ByteOf(drawn, 5) };
    // The byte is a fraction of 256, so the centre stays inside the picture: 128 with a width of
    // 1000 gives 500.
    const int64_t centreX = ByteOf(drawn, 6) * int64_t(width) / 256;
    const int64_t centreY = ByteOf(drawn, 7) * int64_t(height) / 256;
    const int64_t radius = std::min(width, height) / 4;
    // The value of x + y at the bottom right pixel, where the blend reaches the second colour.
    const int64_t diagonal = int64_t(width) + height - 2;

    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        throw std::runtime_error("cannot hold a picture of " + std::to_string(width) + " x " + std::to_string(height));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int64_t dx = x - centreX;
            const int64_t dy = y - centreY;
            // Comparing squares keeps the test in whole numbers. The disc gets the complement of
            // the first colour.
            if (dx * dx + dy * dy < radius * radius) {
                line[x] = qRgb(255 - first[0], 255 - first[1], 255 - first[2]);
                continue;
            }
            line[x] = qRgb(Blend(first[0], second[0], x + y, diagonal), Blend(first[1], second[1], x + y, diagonal),
                Blend(first[2], second[2], x + y, diagonal));
        }
    }

    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(JpegQuality);
    if (!writer.write(picture))
        throw std::runtime_error("cannot encode a picture: " + writer.errorString().toStdString());
    return std::vector<uint8_t>(encoded.begin(), encoded.end());
}

} // namespace Scenario
