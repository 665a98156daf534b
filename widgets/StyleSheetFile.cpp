/*
 * The bytes are decoded as UTF-8, and the file closes on return.
 */
#include "widgets/StyleSheetFile.h"

#include <QFile>

std::optional<QString> LoadStyleSheetFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}
