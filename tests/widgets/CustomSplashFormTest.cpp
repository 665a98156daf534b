/*
 * Checks what CustomSplashForm paints by comparing pixels. The fixture gives the splash a picture
 * of one colour, the tests set texts and looks, and Shown grabs the result. That image is compared
 * with one painted by PictureWith, or ChangedArea finds the bounds of what was added. A version
 * passed to SetVersion appears only after slotUpdateVersionText builds its line.
 */
#include "widgets/CustomSplashForm.h"

#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace {

// PlainPicture fills with this colour and ChangedArea compares against it, so both must use the
// same one.
const QColor Background(20, 40, 110);

// A plain picture, so that every pixel the splash adds shows.
QPixmap PlainPicture()
{
    QPixmap picture(520, 280);
    picture.fill(Background);
    return picture;
}

QImage Shown(CustomSplashForm& splash)
{
    // Both sides of a comparison are brought to one format, as images in different formats do not
    // compare equal.
    return splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The plain picture with the given texts painted over it.
QImage PictureWith(const std::function<void(QPainter&)>& paint)
{
    QImage image = PlainPicture().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    paint(painter);
    // Painting ends here so that no painter is still active on the image when it is returned.
    painter.end();
    return image;
}

// Unites the one-pixel rectangles of all changed pixels: changes at (30, 150) and (35, 160) give
// an area 6 wide and 11 high. An unchanged image gives an empty rectangle.
QRect ChangedArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != Background)
                area |= QRect(x, y, 1, 1);
    return area;
}

class CustomSplashFormTest : public ::testing::Test {
protected:
    void SetUp() override { splash.setPixmap(PlainPicture()); }

    CustomSplashForm splash;
};

TEST_F(CustomSplashFormTest, ShowsThePictureAloneUntilTheVersionLineIsBuilt)
{
    const QImage picture = PlainPicture().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(Shown(splash), picture);
    splash.SetVersion("3.5");
    EXPECT_EQ(Shown(splash), picture);
}

TEST_F(CustomSplashFormTest, VersionLineIsTheTranslatedWordABlankAndTheVersionInTheDefaultLook)
{
    // Without a translator the line shows the key "Label.VersionText" in place of the word, as the
    // font test below expects.
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    splash.SetVersion("3.5");
    splash.slotUpdateVersionText();
    EXPECT_EQ(Shown(splash), PictureWith([](QPainter& painter) {
        painter.setPen(Qt::white);
        painter.setFont(QFont("Tahoma", 9, QFont::Bold));
        // The point is the left end of the text's baseline, not its top corner.
        painter.drawText(QPoint(20, 150), "Version 3.5");
    }));
}

TEST_F(CustomSplashFormTest, LongMessageWrapsAndIsCutAtItsRectangle)
{
    // QRect's bottom is the last row inside, 150 + 80 - 1 = 229, so the final check wants changed
    // pixels below row 221.
    const QRect rectangle(30, 150, 400, 80);
    splash.SetMessageRect(rectangle);
    splash.SetTextColor(QColor(240, 240, 40));
    // Twelve times 65 characters, 780 in all, meant to be more than the rectangle can hold.
    splash.SetMessage(QString("Loading the plug-ins of the program and checking their versions. ").repeated(12));
    const QRect changed = ChangedArea(Shown(splash));
    // Checked first, because an empty area would say nothing about where the message was painted.
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(rectangle.contains(changed))
        << changed.x() << "," << changed.y() << " " << changed.width() << "x" << changed.height();
    // Wrapped down to the rectangle's last rows, not one long line.
    EXPECT_GT(changed.bottom(), rectangle.bottom() - 8);
}

TEST_F(CustomSplashFormTest, SetFontGivesBothTextsTheSameFont)
{
    const QFont font("Trebuchet MS", 12, QFont::Bold);
    const QRect rectangle(30, 180, 400, 60);
    const QColor colour(40, 40, 40);
    splash.SetFont(font);
    splash.SetTextColor(colour);
    splash.SetMessageRect(rectangle);
    splash.SetVersion("3.5");
    splash.slotUpdateVersionText();
    splash.SetMessage("Opening the case");
    // The version's baseline at 150 lies well above the message's top at 180, so the two texts do
    // not overlap and the order of painting them does not matter.
    EXPECT_EQ(Shown(splash), PictureWith([&](QPainter& painter) {
        painter.setPen(colour);
        painter.setFont(font);
        painter.drawText(QPoint(20, 150), "Label.VersionText 3.5");
        painter.drawText(rectangle, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, "Opening the case");
    }));
}

} // namespace
