/*
 * Builds small sample files as byte vectors. Pictures go through Qt's image writers, while the MP4
 * and WAV files are put together field by field with helpers that fix the byte order.
 */
#include "tests/fentrix/MediaSamples.h"

#include <QBuffer>
#include <QImage>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace MediaSamples {

namespace {

    Bytes Encoded(const char* format)
    {
        QImage image(32, 24, QImage::Format_RGB32);
        // The largest values are 31 * 8 = 248 and 23 * 10 = 230, within a colour channel's 255.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 8, y * 10, 128));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, format))
            throw std::runtime_error(std::string("Qt cannot write ") + format);
        const QByteArray data = buffer.data();
        return Bytes(data.begin(), data.end());
    }

    void AppendBigEndian32(Bytes& bytes, uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(value >> shift));
    }

    // Writes the low bytes first: 8000 (0x1F40) in four bytes becomes 40 1F 00 00.
    void AppendLittleEndian(Bytes& bytes, uint32_t value, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }

    void AppendText(Bytes& bytes, const char* text)
    {
        bytes.insert(bytes.end(), text, text + std::char_traits<char>::length(text));
    }

} // namespace

Bytes Png()
{
    return Encoded("PNG");
}

Bytes Jpeg()
{
    return Encoded("JPG");
}

Bytes Mp4()
{
    Bytes bytes;
    // A box's size includes its own header: 8 + 4 + 4 + 8 = 24. The movie box is a bare header,
    // hence 8.
    AppendBigEndian32(bytes, 24);
    AppendText(bytes, "ftypisom");
    AppendBigEndian32(bytes, 0x200);
    AppendText(bytes, "isomiso2");
    AppendBigEndian32(bytes, 8);
    AppendText(bytes, "moov");
    return bytes;
}

Bytes Wav()
{
    constexpr uint32_t Samples = 64;
    constexpr uint32_t DataBytes = Samples * 2;
    Bytes bytes;
    AppendText(bytes, "RIFF");
    // Counts everything after this field: 4 + 24 + 8 = 36 bytes of headers plus 128 of samples,
    // 164.
    AppendLittleEndian(bytes, 36 + DataBytes, 4);
    AppendText(bytes, "WAVEfmt ");
    AppendLittleEndian(bytes, 16, 4);
    AppendLittleEndian(bytes, 1, 2); // PCM
    AppendLittleEndian(bytes, 1, 2); // mono
    AppendLittleEndian(bytes, 8000, 4);
    // Bytes per second: 8000 samples of 2 bytes.
    AppendLittleEndian(bytes, 16000, 4);
    AppendLittleEndian(bytes, 2, 2);
    AppendLittleEndian(bytes, 16, 2);
    AppendText(bytes, "data");
    AppendLittleEndian(bytes, DataBytes, 4);
    // A sawtooth from 0 to 15000, within signed 16 bits.
    for (uint32_t i = 0; i < Samples; ++i)
        AppendLittleEndian(bytes, (i % 16) * 1000, 2);
    return bytes;
}

Bytes Text()
{
    Bytes bytes;
    AppendText(bytes, "Meeting at noon by the river.\nBring the papers.\n");
    return bytes;
}

} // namespace MediaSamples
