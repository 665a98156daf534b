#pragma once

#include "tests/support/TempFolder.h"

#include <QImage>
#include <QString>

// Markup that names a picture 1200 pixels high, written into the folder: a label that took it as rich text would
// load the file and grow to its height. Empty when the picture could not be written.
inline QString MarkupNamingABigPicture(const TempFolder& folder)
{
    const QString picture = folder.File(QStringLiteral("big.png"));
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::red);
    if (!big.save(picture))
        return QString();
    return QStringLiteral("<b>x</b><img src=\"file://") + picture + QStringLiteral("\">");
}
