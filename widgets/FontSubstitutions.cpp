/*
 * Registers one and the same fallback family with Qt for two font names.
 */
#include "widgets/FontSubstitutions.h"

#include <QFont>

void InstallFontSubstitutions()
{
    for (const char* family : { "Trebuchet MS", "Tahoma" })
        QFont::insertSubstitution(QLatin1String(family), QStringLiteral("DejaVu Sans"));
}
