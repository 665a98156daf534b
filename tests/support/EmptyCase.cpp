#include "tests/support/EmptyCase.h"

#include <QFile>

bool CopyEmptyCase(const QString& path)
{
    // QFile::copy refuses an existing target, as Create does.
    return QFile::copy(QStringLiteral(VKR_EMPTY_CASE), path);
}
