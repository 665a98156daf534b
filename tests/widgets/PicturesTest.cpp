#include "model/CaseResources.h"
#include "model/DatabaseModel.h"
#include "resources/EditionResources.h"
#include "widgets/CellItems.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTableWidgetItem>

#include <cstdlib>
#include <memory>

namespace {

const QString Images = QStringLiteral(":/VelmoraKR/Resources/Images/");

struct Named {
    const char* name;
    QSize size;
};

// Pictures the widgets name, at the sizes they are shown; pictures whose size no widget fixes are only checked to load.
const Named Pictures[]
    = { { "Check.png", {} }, { "Delete.png", {} }, { "warning.png", {} }, { "Search.png", {} }, { "bookmark_add.png", {} },
          { "bookmark_delete.png", {} }, { "Bookmarks.png", {} }, { "wait.png", { 24, 24 } }, { "text_rich.png", {} },
          { "TransparentButton.png", {} }, { "CheckBox-Check.png", { 16, 16 } }, { "CheckBox-UnCheck.png", { 16, 16 } },
          { "ButtonFeature.png", { 185, 28 } }, { "Corrupted.png", { 256, 256 } }, { "Large_image.png", {} } };

TEST(PicturesTest, EveryNamedPictureIsEmbeddedAtItsSize)
{
    // The gallery's placeholders are the model's resources, which its picture loader registers.
    Model::CaseResources::Ensure();
    for (const Named& picture : Pictures) {
        const QImage image(Images + QLatin1String(picture.name));
        ASSERT_FALSE(image.isNull()) << picture.name;
        if (picture.size.isValid()) {
            EXPECT_EQ(image.size(), picture.size) << picture.name;
        }
    }
}

TEST(PicturesTest, EveryEditionHasItsIconAndASplashThatHoldsItsTexts)
{
    // The splash screen writes the version at (20, 150) and its message into (30, 150, 400, 80).
    const QRect texts = QRect(20, 150, 1, 1) | QRect(30, 150, 400, 80);
    for (const auto& edition : Resources::Editions()) {
        EXPECT_FALSE(QImage(Resources::IconPath(edition)).isNull()) << edition.folderWord;
        const QImage splash(Resources::SplashPath(edition));
        ASSERT_FALSE(splash.isNull()) << edition.folderWord;
        EXPECT_TRUE(splash.rect().contains(texts)) << edition.folderWord;
    }
}

// The evidence tree's buttons carry white captions in the dark editions and dark grey ones in the light editions,
// over the tree's own ground: the one button picture lets both read.
TEST(PicturesTest, TheFeatureButtonLetsTheCaptionsOfEveryEditionRead)
{
    const QImage button(Images + QStringLiteral("ButtonFeature.png"));
    ASSERT_FALSE(button.isNull());
    const struct {
        const char* look;
        QColor ground;
        QColor caption;
    } looks[] = { { "dark", QColor(46, 46, 46), QColor(255, 255, 255) }, { "light", QColor(240, 240, 240), QColor(75, 75, 75) } };
    for (const auto& look : looks) {
        SCOPED_TRACE(look.look);
        QImage shown(button.size(), QImage::Format_RGB32);
        shown.fill(look.ground);
        QPainter(&shown).drawImage(0, 0, button);
        // Where the caption goes: right of the icon, across the button's height.
        for (int y = 4; y < shown.height() - 4; ++y)
            for (int x = 60; x < 170; x += 10)
                EXPECT_GE(std::abs(qGray(shown.pixel(x, y)) - qGray(look.caption.rgb())), 90) << x << "," << y;
    }
}

TEST(PicturesTest, ThemePicturesAreNotLeftInTheThemesDarkTextColour)
{
    const QColor themeText(0x23, 0x26, 0x29);
    for (const char* name :
        { "Check.png", "warning.png", "Search.png", "bookmark_add.png", "bookmark_delete.png", "Bookmarks.png", "wait.png" }) {
        const QImage image = QImage(Images + QLatin1String(name)).convertToFormat(QImage::Format_ARGB32);
        int drawn = 0;
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.alpha() < 128)
                    continue;
                ++drawn;
                dark += pixel.red() < 0x40 && pixel.green() < 0x40 && pixel.blue() < 0x40;
            }
        EXPECT_GT(drawn, 0) << name;
        EXPECT_EQ(dark, 0) << name << " keeps pixels of " << themeText.name().toStdString();
    }
}

TEST(PicturesTest, RichDataCellsCarryTheirIcon)
{
    const std::unique_ptr<QTableWidgetItem> item(
        CellItems::Make(Model::DatabaseModel::ShownValue(2, QByteArray("rich", 4), 0), false));
    EXPECT_EQ(item->text(), QStringLiteral("Data >>"));
    EXPECT_FALSE(item->icon().pixmap(30, 30).isNull());
}

} // namespace
