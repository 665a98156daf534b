#include "tools/pictures/PictureTable.h"

#include "tools/pictures/Drawings.h"

#include <QString>

namespace Pictures {

namespace {

    // Light colours: the dialogs that show these pictures are dark grey.
    const QColor Light(0xef, 0xf0, 0xf1);
    const QColor Dark(75, 75, 75);
    const QColor Positive(0x2e, 0xcc, 0x71);
    // The same green, dark enough to stand out on a white list.
    const QColor PositiveOnLight(0x1e, 0x84, 0x49);
    const QColor Warning(0xf6, 0x74, 0x00);
    const QColor Yellow(0xfd, 0xbc, 0x4b);
    // For the theme's pictures that have colours of their own and none of its text colour.
    const QColor OwnColours;

    Picture Breeze(const char* name, int side, const char* icon, const QColor& colour)
    {
        return { name, QSize(side, side), icon, colour, nullptr, Embedder::Resources };
    }

    // A theme picture on a canvas that is not square or that the picture fills only in part: the picture keeps its
    // proportions, centred.
    Picture Breeze(const char* name, QSize size, const char* icon, const QColor& colour, double fill)
    {
        return { name, size, icon, colour, nullptr, Embedder::Resources, fill };
    }

    Picture Drawn(
        const char* name, QSize size, std::function<void(QPainter&, const QRectF&)> draw, Embedder embedder = Embedder::Resources)
    {
        return { name, size, nullptr, QColor(), std::move(draw), embedder };
    }

    Picture Device(const char* name, DeviceKind kind, const QColor& body)
    {
        // The feature page shows the device's picture at 240 x 240.
        return Drawn(name, QSize(240, 240),
            [kind, body](QPainter& painter, const QRectF& area) { DrawDevice(painter, area, kind, body); });
    }

    // The main window's pictures, at the largest size at which the window shows each.
    void AddMainWindow(std::vector<Picture>& table)
    {
        const std::vector<Picture> rows {
            Breeze("disk_yellow.png", 45, "actions/32/document-save.svg", Yellow),
            Breeze("Recycle.png", 43, "places/32/user-trash-full.svg", OwnColours),
            Breeze("Arrow.png", 25, "actions/22/go-previous.svg", Light),
            Breeze("OnLight/Arrow.png", 25, "actions/22/go-previous.svg", Dark),
            Breeze("SearchMore.png", 16, "actions/22/arrow-down.svg", Light),
            Breeze("AcquireQFP.png", 120, "devices/64/smartphone.svg", OwnColours),
            // Shown at 320 x 320 (and 180 x 180) on buttons of 211 x 171 (and 211 x 150).
            Breeze("Acquire.png", QSize(320, 320), "devices/64/smartphone.svg", OwnColours, 0.45),
            // The KRBOX start button's picture, in colour while the button can be pressed and grey while it cannot.
            Drawn("VKRBoxAcquire.png", QSize(200, 200),
                [](QPainter& painter, const QRectF& area) {
                    DrawDevice(painter, area, DeviceKind::Smartphone, QColor(60, 110, 170));
                }),
            Drawn("VKRBoxAcquire_disable.png", QSize(200, 200),
                [](QPainter& painter, const QRectF& area) { DrawDevice(painter, area, DeviceKind::Smartphone, Qt::gray); }),
            // Shown at 200 x 200 on buttons of 187 x 131 and 211 x 150.
            Breeze("OpenIcon.png", QSize(200, 200), "places/64/folder-open.svg", Light, 0.55),
            // Shown at 160 x 140 on a button of 187 x 131.
            Breeze("import-general-icon.png", QSize(160, 140), "actions/32/document-import.svg", Light, 0.75),
            Breeze("information.png", 32, "status/64/dialog-information.svg", OwnColours),
            Breeze("Document_view.png", 20, "actions/22/document-preview.svg", Light),
            Breeze("OnLight/Document_view.png", 20, "actions/22/document-preview.svg", Dark),
            Breeze("history.png", 32, "actions/22/view-history.svg", Light),
            Breeze("OnLight/history.png", 32, "actions/22/view-history.svg", Dark),
            Breeze("note_add.png", 32, "actions/22/note.svg", Light),
            Breeze("Clock.png", 32, "actions/22/chronometer.svg", Light),
            Breeze("OnLight/Clock.png", 32, "actions/22/chronometer.svg", Dark),
            Breeze("gear.png", 32, "actions/22/configure.svg", Light),
            Breeze("books.png", 32, "actions/22/documentinfo.svg", Light),
            Breeze("wrench.png", 32, "actions/32/tools.svg", Light),
            Breeze("HardDisk.png", 48, "devices/64/drive-harddisk.svg", OwnColours),
            Breeze("Options-Icon.png", 64, "apps/48/preferences-system.svg", OwnColours),
            Breeze("Logs.png", 32, "mimetypes/32/text-x-log.svg", OwnColours),
            Breeze("folder.png", 32, "places/32/folder.svg", OwnColours),
            Breeze("Export-Excel-Icon.png", 64, "mimetypes/64/x-office-spreadsheet.svg", OwnColours),
            Drawn("LogoHalvorn.png", QSize(317, 200), &DrawMakerMark),
            Breeze("qt-logo.png", 32, "actions/32/help-about.svg", OwnColours),
            // The multimedia page shows this picture in place of a stored item's thumbnail.
            Breeze("HP-iTunes-256x256.png", 256, "mimetypes/64/audio-x-generic.svg", OwnColours),
            // The evidence tree's feature icons; the light editions' tree takes every one from "OnLight/", where the
            // pictures drawn in the light text colour have dark twins.
            Breeze("SMS.png", 32, "actions/32/dialog-messages.svg", Light),
            Breeze("OnLight/SMS.png", 32, "actions/32/dialog-messages.svg", Dark),
            Breeze("users.png", 32, "actions/32/system-users.svg", Light),
            Breeze("OnLight/users.png", 32, "actions/32/system-users.svg", Dark),
            Breeze("Call-History-Icon.png", 32, "actions/32/call-start.svg", Light),
            Breeze("OnLight/Call-History-Icon.png", 32, "actions/32/call-start.svg", Dark),
            Breeze("Graphics.png", 32, "mimetypes/64/image-x-generic.svg", OwnColours),
            Breeze("OnLight/Graphics.png", 32, "mimetypes/64/image-x-generic.svg", OwnColours),
            Breeze("calendar.png", 32, "apps/48/office-calendar.svg", OwnColours),
            Breeze("OnLight/calendar.png", 32, "apps/48/office-calendar.svg", OwnColours),
            Breeze("Multimedia.png", 32, "mimetypes/64/video-x-generic.svg", OwnColours),
            Breeze("OnLight/Multimedia.png", 32, "mimetypes/64/video-x-generic.svg", OwnColours),
            Breeze("InternetData.png", 32, "categories/32/applications-internet.svg", OwnColours),
            Breeze("OnLight/InternetData.png", 32, "categories/32/applications-internet.svg", OwnColours),
            Breeze("OtherData.png", 32, "mimetypes/64/unknown.svg", OwnColours),
            Breeze("OnLight/OtherData.png", 32, "mimetypes/64/unknown.svg", OwnColours),
            Breeze("earth_location.png", 32, "actions/22/find-location.svg", Light),
            Breeze("OnLight/earth_location.png", 32, "actions/22/find-location.svg", Dark),
            Breeze("skype.png", 32, "actions/22/im-user.svg", Light),
            Breeze("OnLight/skype.png", 32, "actions/22/im-user.svg", Dark),
            // The device list's pictures: neutral phones, no maker's look.
            Device("Samsung-icon.png", DeviceKind::Smartphone, QColor(60, 90, 140)),
            Device("LG-icon.png", DeviceKind::Keypad, QColor(120, 40, 60)),
            Device("Motorola-icon.png", DeviceKind::Keypad, QColor(50, 50, 55)),
            Device("Moto_iDen-icon.png", DeviceKind::Keypad, QColor(70, 80, 60)),
            Device("SIMCard-icon.png", DeviceKind::SimCard, QColor(200, 160, 40)),
            Device("BlackBerry-icon.png", DeviceKind::Keypad, QColor(30, 30, 30)),
            Device("iPhone-icon.png", DeviceKind::Smartphone, QColor(40, 40, 45)),
            Device("Android-icon.png", DeviceKind::Smartphone, QColor(60, 120, 70)),
            Device("Nokia-icon.png", DeviceKind::Keypad, QColor(40, 70, 130)),
            Device("WindowsMobile-icon.png", DeviceKind::Smartphone, QColor(80, 80, 90)),
            Device("NokiaSymbian-icon.png", DeviceKind::Keypad, QColor(90, 90, 100)),
            Device("Kyocera-icon.png", DeviceKind::Keypad, QColor(140, 60, 40)),
            Device("Sanyo-icon.png", DeviceKind::Keypad, QColor(100, 100, 120)),
            Device("SonyEricsson-icon.png", DeviceKind::Keypad, QColor(70, 110, 60)),
            Device("Siemens-icon.png", DeviceKind::Keypad, QColor(60, 100, 120)),
            Device("PalmPre-icon.png", DeviceKind::Smartphone, QColor(30, 30, 30)),
            Device("ZTE-icon.png", DeviceKind::Smartphone, QColor(50, 90, 150)),
            Device("Alcatel.png", DeviceKind::Keypad, QColor(110, 110, 110)),
        };
        table.insert(table.end(), rows.begin(), rows.end());
    }

    void AddEdition(std::vector<Picture>& table, const char* iconName, const char* splashName, const char* logoName,
        const char* productName, const QColor& logoText)
    {
        const QString product = QString::fromUtf8(productName);
        // Drawn by the edition's style sheet into the welcome page's 250 x 143 logo widget.
        table.push_back(Drawn(logoName, QSize(250, 143),
            [product, logoText](QPainter& painter, const QRectF& area) { DrawProductLogo(painter, area, product, logoText); }));
        table.push_back(Drawn(iconName, QSize(64, 64),
            [product](QPainter& painter, const QRectF& area) { DrawEditionIcon(painter, area, product); }));
        // The splash screen writes its version at (20, 150) and its message into (30, 150, 400, 80).
        table.push_back(Drawn(splashName, QSize(480, 270),
            [product](QPainter& painter, const QRectF& area) { DrawSplash(painter, area, product); }));
    }

    std::vector<Picture> MakeTable()
    {
        std::vector<Picture> table {
            Breeze("Check.png", 32, "actions/22/dialog-ok-apply.svg", Positive),
            Breeze("OnLight/Check.png", 32, "actions/22/dialog-ok-apply.svg", PositiveOnLight),
            Breeze("Delete.png", 32, "actions/22/edit-delete.svg", OwnColours),
            Breeze("OnLight/Delete.png", 32, "actions/22/edit-delete.svg", OwnColours),
            Breeze("warning.png", 32, "status/22/dialog-warning.svg", Warning),
            Breeze("Search.png", 32, "actions/22/edit-find.svg", Light),
            Breeze("bookmark_add.png", 32, "actions/22/bookmark-new.svg", Light),
            Breeze("bookmark_delete.png", 32, "actions/22/bookmark-remove.svg", Light),
            Breeze("Bookmarks.png", 32, "actions/22/bookmarks.svg", Light),
            Breeze("OnLight/Bookmarks.png", 32, "actions/22/bookmarks.svg", Dark),
            Breeze("wait.png", 24, "actions/22/view-refresh.svg", Light),
            Breeze("OnLight/wait.png", 24, "actions/22/view-refresh.svg", Dark),
            Breeze("OnLight/Search.png", 32, "actions/22/edit-find.svg", Dark),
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
        AddMainWindow(table);
        // The base and KRBOX editions look dark, QFP and TK light.
        AddEdition(table, "VKR/Icon.png", "VKR/Splash.png", "VKR/ProductLogo.png", "Velmora Korvath", Light);
        AddEdition(table, "Quenfel/Icon.png", "Quenfel/Splash.png", "Quenfel/ProductLogo.png", "Quenfel Vazud", Dark);
        AddEdition(table, "KRBOX/Icon.png", "KRBOX/Splash.png", "KRBOX/ProductLogo.png", "KR Box", Light);
        AddEdition(table, "Talvik/Icon.png", "Talvik/Splash.png", "Talvik/ProductLogo.png", "Talvik", Dark);
        return table;
    }

} // namespace

const std::vector<Picture>& Table()
{
    static const std::vector<Picture> table = MakeTable();
    return table;
}

} // namespace Pictures
