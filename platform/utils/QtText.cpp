/*
 * Parses numbers bounded by a byte width and decodes byte arrays to text after masking their
 * control bytes.
 */
#include "platform/utils/QtText.h"

#include <QTextCodec>
#include <algorithm>

namespace Utils {

bool ContainsChar(const QString& text, QChar character)
{
    return text.contains(character);
}

bool ParseNumber(const QString& text, unsigned width, quint64& value)
{
    value = 0;
    if (text.isEmpty() || width == 0)
        return false;
    // A width of 2 gives (1 << 16) - 1 = 65535; from 8 on the shift would span all 64 bits, which
    // is undefined.
    const quint64 maximum = width >= 8 ? UINT64_MAX : (quint64 { 1 } << (8 * width)) - 1;
    bool ok = false;
    if (text.toLower().startsWith(QLatin1String("0x")))
        value = text.mid(2).toULongLong(&ok, 16);
    else
        value = text.toULongLong(&ok, 10);
    return ok && value <= maximum;
}

bool IsNotControlByte(char byte)
{
    // Where char is signed, bytes from 0x80 up would compare as negative and count as control
    // bytes without the cast.
    return static_cast<unsigned char>(byte) >= 32;
}

void MaskControlBytes(QByteArray& bytes)
{
    std::replace_if(
        bytes.begin(), bytes.end(), [](char byte) { return !IsNotControlByte(byte); }, '.');
}

QString DecodeText(QByteArray& bytes, const QString& codecName)
{
    MaskControlBytes(bytes);
    if (codecName == QLatin1String("ASCII"))
        return QString::fromLatin1(bytes);
    QTextCodec* codec = QTextCodec::codecForName(codecName.toLatin1());
    return codec == nullptr ? QString() : codec->toUnicode(bytes);
}

} // namespace Utils
