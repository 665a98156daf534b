#pragma once

#include <QByteArray>
#include <QString>

namespace Utils {

bool ContainsChar(const QString& text, QChar character);

// A decimal, or "0x" hexadecimal, number that fits into `width` bytes (8 or more: any 64-bit value).
// False for an empty text or a width of 0 (value 0); otherwise the value is what Qt read.
bool ParseNumber(const QString& text, unsigned width, quint64& value);

// Bytes below 32 become '.', in place.
void MaskControlBytes(QByteArray& bytes);
bool IsNotControlByte(char byte);

// Masks the control bytes of the array (in place), then decodes it: "ASCII" byte for byte, any other
// name by the Qt text codec of that name. Empty for a codec Qt does not know.
QString DecodeText(QByteArray& bytes, const QString& codecName);

} // namespace Utils
