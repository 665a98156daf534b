/*
 * Bounds how many bytes of a stored value a statement reads, and marks a value that was cut. The
 * two ReadBytes overloads give the bound as SQL text; the marking functions take the plain bytes
 * and the stored length and append what CutMark writes. No state is kept between calls.
 */
#include "model/grid/ShownBounds.h"

#include "platform/text/WholeCharacters.h"
#include "platform/tracing/Tracer.h"

#include <algorithm>

namespace Model::ShownBounds {

namespace {

    // Value type tag of a picture (PluginManager::Value).
    constexpr int PictureType = 5;
    // The padding block of a value ciphered whole: a value of as many plain bytes as the bound is read whole.
    constexpr int PaddingBytes = 16;

} // namespace

QString ReadBytes(const char* typeColumn, int bytes)
{
    // With 32768 bytes asked for, a type 5 value is read up to 2097168 bytes and any other up to
    // 32784.
    return QStringLiteral("CASE WHEN %1 = %2 THEN %3 ELSE %4 END")
        .arg(QString::fromLatin1(typeColumn))
        .arg(PictureType)
        .arg(WholeBytes + PaddingBytes)
        .arg(ReadBytes(bytes));
}

QString ReadBytes(int bytes)
{
    return QString::number(bytes + PaddingBytes);
}

QString CutMark(qint64 shownBytes, qint64 storedBytes)
{
    return QStringLiteral("[cut here: %1 of the value's %2 bytes are shown]").arg(shownBytes).arg(storedBytes);
}

void LogCut(const char* context, const char* what, qint64 id, qint64 shownBytes, qint64 storedBytes)
{
    Tracer::PrintLevel1("%s -> %s %lld holds %lld bytes: its first %lld are shown.", context, what, static_cast<long long>(id),
        static_cast<long long>(storedBytes), static_cast<long long>(shownBytes));
}

QString CutText(const QString& text)
{
    // The last unit goes even when it is a whole character, as the text cannot show whether marks
    // followed it.
    return Platform::LeftWholeCharacters(text, text.size() - 1);
}

QByteArray MarkedTextBytes(const QByteArray& plain, qint64 storedBytes)
{
    const auto* units = reinterpret_cast<const char16_t*>(plain.constData());
    const int count = plain.size() / 2;
    if (std::find(units, units + count, u'\0') != units + count)
        return plain;
    // The mark counts the plain bytes, not the text kept: 32768 bytes make 16384 units, at most
    // 16383 stay, and the mark still says 32768.
    const QString marked = CutText(QString::fromUtf16(units, count)) + QLatin1Char('\n') + CutMark(plain.size(), storedBytes);
    return QByteArray(reinterpret_cast<const char*>(marked.utf16()), marked.size() * 2);
}

QByteArray MarkedBytes(const QByteArray& plain, qint64 storedBytes)
{
    return plain + '\n' + CutMark(plain.size(), storedBytes).toLatin1();
}

} // namespace Model::ShownBounds
