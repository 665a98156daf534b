#include "model/DatabaseModel.h"

#include "model/StoredText.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/grid/ShownBounds.h"
#include "pluginmanager/pluginside/DateTime.h"
#include "pluginmanager/pluginside/Serialize.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace Model {

namespace {

    // Value type tags (PluginManager::Value).
    enum Tag { Text = 1, Text2 = 2, Text3 = 3, Binary = 4, Picture = 5, Int32 = 6, Double = 7, DateTimeTag = 8, Int64 = 11 };

    // A text ends with its terminator, often after a line end: a CR before the trailing line feeds and NULs
    // would show as a stray mark, so the CR and the unit after it become NUL. The trailing NULs are no part
    // of the text that is shown and searched.
    QString DisplayText(const QByteArray& bytes)
    {
        std::u16string units(static_cast<size_t>(bytes.size() / 2), u'\0');
        std::memcpy(units.data(), bytes.constData(), units.size() * 2);
        size_t index = units.size();
        while (index > 0 && (units[index - 1] == u'\0' || units[index - 1] == u'\n'))
            --index;
        if (index > 0 && units[index - 1] == u'\r') {
            units[index - 1] = u'\0';
            if (index < units.size())
                units[index] = u'\0';
        }
        const size_t end = units.find_last_not_of(u'\0');
        units.resize(end == std::u16string::npos ? 0 : end + 1);
        return QString::fromUtf16(units.data(), static_cast<int>(units.size()));
    }

    // The little-endian number at the start of the value; empty when the value is too short to hold one.
    template <typename T> QString NumberText(const QByteArray& bytes)
    {
        if (static_cast<size_t>(bytes.size()) < sizeof(T))
            return {};
        T value;
        std::memcpy(&value, bytes.constData(), sizeof(T));
        if constexpr (std::is_floating_point_v<T>)
            return QString::number(value, 'g', 6);
        else
            return QString::number(value);
    }

    QString TwoDigits(int value)
    {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }

    // month/day/year hour:minute:second; the default date-time is no date at all.
    QString DateTimeText(const QByteArray& bytes)
    {
        const auto* first = reinterpret_cast<const uint8_t*>(bytes.constData());
        const auto value = PluginManager::DeSerialize<PluginManager::DateTime>(first, first + bytes.size());
        if (value == PluginManager::DateTime())
            return {};
        return QStringLiteral("%1/%2/%3 %4:%5:%6")
            .arg(TwoDigits(value.GetMonth()), TwoDigits(value.GetDay()), QString::number(value.GetYear()),
                TwoDigits(value.GetHour()), TwoDigits(value.GetMinute()), TwoDigits(value.GetSecond()));
    }

} // namespace

bool DatabaseModel::HasDisplay(int type)
{
    switch (type) {
    case Text:
    case Text2:
    case Text3:
    case Binary:
    case Picture:
    case Int32:
    case Double:
    case DateTimeTag:
    case Int64:
        return true;
    default:
        return false;
    }
}

QString DatabaseModel::CellText(int type, const QByteArray& plain)
{
    if (plain.isEmpty())
        return {};
    switch (type) {
    case Text:
        return DisplayText(plain);
    case Text2:
    case Text3:
        return QStringLiteral("Data >>");
    case Binary:
        return QStringLiteral("[BINARY DATA]");
    case Picture:
        return {};
    case Int32:
        return NumberText<int32_t>(plain);
    case Double:
        return NumberText<double>(plain);
    case DateTimeTag:
        return DateTimeText(plain);
    case Int64:
        return NumberText<int64_t>(plain);
    default:
        throw std::runtime_error("Unknown data type.");
    }
}

QString DatabaseModel::TextUpToNul(const QByteArray& plain)
{
    std::u16string units(static_cast<size_t>(plain.size() / 2), u'\0');
    std::memcpy(units.data(), plain.constData(), units.size() * 2);
    const size_t end = units.find(u'\0');
    return QString::fromStdU16String(end == std::u16string::npos ? units : units.substr(0, end));
}

QString DatabaseModel::SearchedText(int type, const QByteArray& plain)
{
    switch (type) {
    case Text2:
    case Text3:
        return TextUpToNul(plain);
    case Binary:
        return {};
    default:
        return CellText(type, plain);
    }
}

QString DatabaseModel::ShownText(const StoredValueColumns::Read& stored, int crypted, const char* context, int dataId)
{
    const QByteArray plain = DatabaseCryptor::DecryptFirst(crypted, stored.bytes, stored.storedBytes);
    const QString text = StoredText::Decode(plain);
    if (!stored.Cut() || text.size() < plain.size() / 2)
        return text;
    ShownBounds::LogCut(context, "value", dataId, plain.size(), stored.storedBytes);
    return ShownBounds::CutText(text) + QLatin1Char(' ') + ShownBounds::CutMark(plain.size(), stored.storedBytes);
}

CellValue DatabaseModel::ShownValue(int type, const QByteArray& bytes, int crypted)
{
    return ShownValue(type, StoredValueColumns::Read { bytes, bytes.size() }, crypted);
}

CellValue DatabaseModel::ShownValue(int type, const StoredValueColumns::Read& stored, int crypted)
{
    CellValue value;
    value.type = type;
    value.plain = DatabaseCryptor::DecryptFirst(crypted, stored.bytes, stored.storedBytes);
    value.text = CellText(type, value.plain);
    if (stored.Cut()) {
        // A text made of the first bytes may end inside a character; a placeholder or a number is whole.
        if (type == Text)
            value.text = ShownBounds::CutText(value.text);
        value.cutMark = ShownBounds::CutMark(value.plain.size(), stored.storedBytes);
        if (!value.text.isEmpty())
            value.cutMark.prepend(QLatin1Char(' '));
        value.text += value.cutMark;
    }
    return value;
}

} // namespace Model
