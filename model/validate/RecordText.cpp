#include "model/validate/RecordText.h"

#include <charconv>
#include <iterator>

namespace Model::RecordText {

void Append(QString& record, const QVariant& value, Field kind)
{
    if (kind == Field::Text) {
        record += value.toString();
        return;
    }
    // As QString::number writes it, without a string of its own for each of a million numbers.
    char digits[24];
    const std::to_chars_result written
        = std::to_chars(std::begin(digits), std::end(digits), value.isNull() ? 0 : value.toLongLong());
    record += QLatin1String(digits, static_cast<int>(written.ptr - digits));
}

bool IsMissing(const QVariant& value, Field kind)
{
    return kind == Field::Number && value.isNull();
}

} // namespace Model::RecordText
