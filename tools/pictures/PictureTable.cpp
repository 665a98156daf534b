#include "tools/pictures/PictureTable.h"

#include "tools/pictures/Drawings.h"

#include <QString>

namespace Pictures {

namespace {

// Light colours: the dialogs that show these pictures are dark grey.
const QColor Light(0xef, 0xf0, 0xf1);
const QColor Positive(0x2e, 0xcc, 0x71);
const QColor Warning(0xf6, 0x74, 0x00);
// For the theme's pictures that have colours of their own and none of its text colour.
const QColor OwnColours;

Picture Breeze(const char* name, int side, const char* icon, const QColor& colour)
{
    return {name, QSize(side, side), icon, colour, nullptr, Embedder::Resources};
}

Picture Drawn(const char* name, QSize size, std::function<void(QPainter&, const QRectF&)> draw,
    Embedder embedder = Embedder::Resources)
{
    return {name, size, nullptr, QColor(), std::move(draw), embedder};
}

void AddEdition(std::vector<Picture>& table, const char* iconName, const char* splashName, const char* productName)
{
    const QString product = QString::fromUtf8(productName);
    table.push_back(Drawn(iconName, QSize(64, 64),
        [product](QPainter& painter, const QRectF& area) { DrawEditionIcon(painter, area, product); }));
    // The splash screen writes its version at (20, 150) and its message into (30, 150, 400, 80).
    table.push_back(Drawn(splashName, QSize(480, 270),
        [product](QPainter& painter, const QRectF& area) { DrawSplash(painter, area, product); }));
}

std::vector<Picture> MakeTable()
{
    std::vector<Picture> table{
        Breeze("Check.png", 32, "actions/22/dialog-ok-apply.svg", Positive),
        Breeze("Delete.png", 32, "actions/22/edit-delete.svg", OwnColours),
        Breeze("warning.png", 32, "status/22/dialog-warning.svg", Warning),
        Breeze("Search.png", 32, "actions/22/edit-find.svg", Light),
        Breeze("bookmark_add.png", 32, "actions/22/bookmark-new.svg", Light),
        Breeze("bookmark_delete.png", 32, "actions/22/bookmark-remove.svg", Light),
        Breeze("Bookmarks.png", 32, "actions/22/bookmarks.svg", Light),
        Breeze("wait.png", 24, "actions/22/view-refresh.svg", Light),
        Breeze("text_rich.png", 32, "mimetypes/32/text-enriched.svg", OwnColours),
        Drawn("TransparentButton.png", QSize(120, 30), &DrawTransparentButton),
        Drawn("CheckBox-Check.png", QSize(16, 16),
            [](QPainter& painter, const QRectF& area) { DrawCheckBox(painter, area, true); }),
        Drawn("CheckBox-UnCheck.png", QSize(16, 16),
            [](QPainter& painter, const QRectF& area) { DrawCheckBox(painter, area, false); }),
        Drawn("ButtonFeature.png", QSize(185, 28), &DrawButtonFeature),
        // The full-size view shows the damaged-file picture at its own size.
        Drawn("Corrupted.png", QSize(256, 256), &DrawCorrupted, Embedder::Model),
        Drawn("Large_image.png", QSize(320, 240), &DrawLargeImage, Embedder::Model),
    };
    AddEdition(table, "VKR/Icon.png", "VKR/Splash.png", "Velmora Korvath");
    AddEdition(table, "Quenfel/Icon.png", "Quenfel/Splash.png", "Quenfel Vazud");
    AddEdition(table, "KRBOX/Icon.png", "KRBOX/Splash.png", "KR Box");
    AddEdition(table, "Talvik/Icon.png", "Talvik/Splash.png", "Talvik");
    return table;
}

} // namespace

const std::vector<Picture>& Table()
{
    static const std::vector<Picture> table = MakeTable();
    return table;
}

} // namespace Pictures
