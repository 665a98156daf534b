#include "model/CaseResources.h"
#include "model/DatabaseModel.h"
#include "resources/EditionResources.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTableWidgetItem>

#include <memory>

namespace {

const QString Images = QStringLiteral(":/VelmoraKR/Resources/Images/");

struct Named {
    const char* name;
    QSize size;
};

// Pictures the widgets name, at the sizes they are shown; pictures whose size no widget fixes are only checked to load.
const Named Pictures[] = {{"Check.png", {}}, {"Delete.png", {}}, {"warning.png", {}}, {"Search.png", {}},
    {"bookmark_add.png", {}}, {"bookmark_delete.png", {}}, {"Bookmarks.png", {}}, {"wait.png", {24, 24}},
    {"text_rich.png", {}}, {"TransparentButton.png", {}}, {"CheckBox-Check.png", {16, 16}},
    {"CheckBox-UnCheck.png", {16, 16}}, {"ButtonFeature.png", {185, 28}}, {"Corrupted.png", {256, 256}},
    {"Large_image.png", {}}};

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

TEST(PicturesTest, ThemePicturesAreNotLeftInTheThemesDarkTextColour)
{
    const QColor themeText(0x23, 0x26, 0x29);
    for (const char* name : {"Check.png", "warning.png", "Search.png", "bookmark_add.png", "bookmark_delete.png",
             "Bookmarks.png", "wait.png"}) {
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
        Model::DatabaseModel::CreateTableItem(2, QByteArray("rich", 4), 0, false));
    EXPECT_EQ(item->text(), QStringLiteral("Data >>"));
    EXPECT_FALSE(item->icon().pixmap(30, 30).isNull());
}

} // namespace
