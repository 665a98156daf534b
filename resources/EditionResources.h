#pragma once

#include <QString>

#include <array>

namespace Resources {

// What one edition of the program takes from the resources; one build carries one edition.
struct Edition {
    int code; // 0 base (VKR), 1 QFP, 2 KRBOX, 3 TK: passed to the main window
    const char* folderWord; // names the edition's folders of pictures and style sheets
    const char* translationFile; // under ":/VelmoraKR/"
};

extern const Edition EditionVKR;
extern const Edition EditionQFP;
extern const Edition EditionKRBOX;
extern const Edition EditionTK;

// The four editions in the order of their codes.
const std::array<Edition, 4>& Editions();

// ":/VelmoraKR/" + the translation file.
QString TranslationPath(const Edition& edition);
// ":/VelmoraKR/Resources/Images/<W>/Icon.png" and ".../Splash.png" for the edition's folder word W.
QString IconPath(const Edition& edition);
QString SplashPath(const Edition& edition);
// ":/VelmoraKR/Resources/Stylesheets/<W>.qss", the application's style sheet.
QString StyleSheetPath(const Edition& edition);

} // namespace Resources
