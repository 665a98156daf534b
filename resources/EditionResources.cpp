/*
 * Holds the table of editions and turns an edition's strings into resource paths: the translation
 * file sits directly under the prefix, while pictures and the style sheet go by the folder word,
 * so Quenfel's icon is :/VelmoraKR/Resources/Images/Quenfel/Icon.png.
 */
#include "resources/EditionResources.h"

namespace Resources {

const Edition EditionVKR { 0, "VKR", "VelmoraKR_EN.qm" };
const Edition EditionQFP { 1, "Quenfel", "Velmora_QFP_EN.qm" };
const Edition EditionKRBOX { 2, "KRBOX", "KR_BOX_EN.qm" };
const Edition EditionTK { 3, "Talvik", "TK_EN.qm" };

const std::array<Edition, 4>& Editions()
{
    // Copies, made on the first call. Each edition's index here equals its code, so a new one goes
    // last.
    static const std::array<Edition, 4> editions { EditionVKR, EditionQFP, EditionKRBOX, EditionTK };
    return editions;
}

QString TranslationPath(const Edition& edition)
{
    return QStringLiteral(":/VelmoraKR/") + QLatin1String(edition.translationFile);
}

QString IconPath(const Edition& edition)
{
    return QStringLiteral(":/VelmoraKR/Resources/Images/%1/Icon.png").arg(QLatin1String(edition.folderWord));
}

QString SplashPath(const Edition& edition)
{
    return QStringLiteral(":/VelmoraKR/Resources/Images/%1/Splash.png").arg(QLatin1String(edition.folderWord));
}

QString StyleSheetPath(const Edition& edition)
{
    return QStringLiteral(":/VelmoraKR/Resources/Stylesheets/%1.qss").arg(QLatin1String(edition.folderWord));
}

} // namespace Resources
