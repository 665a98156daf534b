#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>

namespace {

// The widget test main installs the substitutions as the program start does.
TEST(FontSubstitutionsTest, FormFontsResolveToDejaVuSans)
{
    for (const char* family : { "Trebuchet MS", "Tahoma" }) {
        // Qt keeps substitutions under lower-case names.
        EXPECT_EQ(QFont::substitute(QLatin1String(family)).toStdString(), "dejavu sans") << family;
        EXPECT_EQ(QFontInfo(QFont(QLatin1String(family), 12)).family().toStdString(), "DejaVu Sans") << family;
    }
}

} // namespace
