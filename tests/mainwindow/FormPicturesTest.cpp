#include "tests/mainwindow/FormFixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <vector>

// Qt shows nothing and reports nothing for a missing picture, so every path the form names is loaded here.
TEST_F(FormTest, EveryPictureTheFormNamesIsInTheResources)
{
    QFile file(QStringLiteral(VKR_MAINWINDOW_FORM));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    QSet<QString> paths;
    auto matches = QRegularExpression(QStringLiteral(":/VelmoraKR/Resources/Images/[^<>()\"]+")).globalMatch(text);
    while (matches.hasNext())
        paths.insert(matches.next().captured());
    EXPECT_GE(paths.size(), 15);
    for (const QString& path : paths)
        EXPECT_FALSE(QImage(path).isNull()) << path.toStdString();
}

// A picture smaller than its button's icon size would show blurred or small.
TEST_F(FormTest, EveryButtonPictureIsAtLeastAsLargeAsItsButtonShowsIt)
{
    int withIcon = 0;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // The docks' own title buttons show the style's pictures.
        if (button->icon().isNull() || button->objectName().startsWith(QLatin1String("qt_")))
            continue;
        ++withIcon;
        EXPECT_EQ(button->icon().actualSize(button->iconSize()), button->iconSize()) << button->objectName().toStdString();
    }
    EXPECT_GT(withIcon, 0);
}

// Pictures the window's views show beyond the form, each at least as large as the largest size it is shown at.
TEST(WindowPicturesTest, ThePicturesOfTheDeviceListEvidenceTreeAndPagesAreLargeEnough)
{
    const QString images = QStringLiteral(":/VelmoraKR/Resources/Images/");
    const struct {
        QSize shown;
        std::vector<const char*> names;
    } groups[] = {
        { { 240, 240 },
            { "Samsung-icon.png", "LG-icon.png", "Motorola-icon.png", "Moto_iDen-icon.png", "SIMCard-icon.png",
                "BlackBerry-icon.png", "iPhone-icon.png", "Android-icon.png", "Nokia-icon.png", "WindowsMobile-icon.png",
                "NokiaSymbian-icon.png", "Kyocera-icon.png", "Sanyo-icon.png", "SonyEricsson-icon.png", "Siemens-icon.png",
                "PalmPre-icon.png", "ZTE-icon.png", "Alcatel.png" } },
        { { 24, 24 },
            { "SMS.png", "users.png", "Call-History-Icon.png", "Graphics.png", "calendar.png", "Multimedia.png",
                "InternetData.png", "Delete.png", "OtherData.png", "earth_location.png", "skype.png" } },
        { { 256, 256 }, { "HP-iTunes-256x256.png" } },
        { { 16, 16 }, { "SearchMore.png", "qt-logo.png" } },
        { { 317, 200 }, { "LogoHalvorn.png" } },
        { { 20, 20 }, { "Document_view.png" } },
        { { 36, 36 }, { "HardDisk.png" } },
    };
    for (const auto& group : groups)
        for (const char* name : group.names) {
            const QImage image(images + QLatin1String(name));
            ASSERT_FALSE(image.isNull()) << name;
            EXPECT_TRUE(image.width() >= group.shown.width() && image.height() >= group.shown.height())
                << name << " is " << image.width() << "x" << image.height();
        }
}
