#include "model/validate/RecordText.h"

namespace Model::RecordText {

void Append(QString& record, const QVariant& value, Field kind)
{
    if (kind == Field::Text)
        record += value.toString();
    else
        record += QString::number(value.isNull() ? 0 : value.toLongLong());
}

bool IsMissing(const QVariant& value, Field kind)
{
    return kind == Field::Number && value.isNull();
}

} // namespace Model::RecordText
