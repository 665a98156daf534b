/*
 * Paints the program's buttons, icons, logos, placeholders and device pictures with QPainter
 * calls, without image files. Most functions derive a unit or a side from the given area and
 * express their shapes in it, so a picture scales with its canvas; the check box, the splash texts
 * and some insets use fixed pixels. The two placeholders share one framed picture and add their
 * own marks in its coordinates. Nothing here restores the painter's pen, brush or font, so each
 * drawing step has to set what it needs, and later shapes cover earlier ones.
 */
#include "tools/pictures/Drawings.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

namespace {

// Serves as the placeholders' background and as the colour of the crack in DrawCorrupted, which
// looks like a gap only while the two match.
const QColor Paper(245, 245, 245);
const QColor Ink(90, 90, 90);
const QColor Alert(200, 40, 40);

QFont Font(qreal pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Sizes are in pixels, not points, so text keeps its proportion to the shapes whatever the
    // resolution. They are rounded to whole pixels, and Qt needs a result above zero.
    font.setPixelSize(qRound(pixelSize));
    font.setBold(bold);
    return font;
}

// The placeholders' framed picture: 200 x 140 units with a caption below, 320 units to the area's width,
// centred in the area.
struct PictureFrame {
    // The 190 units centred vertically are the picture's 140 plus 50 for the caption. An area of
    // 640 x 480 gives a unit of 2 and a frame of 400 x 280 at (120, 50).
    explicit PictureFrame(const QRectF& area)
        : unit(area.width() / 320.0)
        , rect(area.center().x() - 100 * unit, area.top() + (area.height() - 190 * unit) / 2, 200 * unit, 140 * unit)
    {
    }
    // Converts units counted from the frame's top left corner to painter coordinates. Values
    // outside 0 to 200 and 0 to 140 are allowed and land outside the frame, as the arrows and the
    // crack need.
    QPointF At(qreal x, qreal y) const { return rect.topLeft() + QPointF(x, y) * unit; }

    // Must stay declared before rect: members are initialised in declaration order, and rect is
    // computed from unit.
    qreal unit;
    QRectF rect;
};

// A framed picture of a hill under the sun, the common part of both placeholders.
PictureFrame DrawPictureFrame(QPainter& painter, const QRectF& area)
{
    painter.fillRect(area, Paper);
    const PictureFrame frame(area);
    painter.setPen(QPen(Ink, 6 * frame.unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(frame.rect, 10 * frame.unit, 10 * frame.unit);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 150, 150));
    QPainterPath hill;
    hill.moveTo(frame.At(10, 130));
    hill.lineTo(frame.At(80, 55));
    hill.lineTo(frame.At(120, 95));
    hill.lineTo(frame.At(145, 75));
    hill.lineTo(frame.At(190, 130));
    hill.closeSubpath();
    painter.drawPath(hill);
    painter.drawEllipse(frame.At(155, 35), 16 * frame.unit, 16 * frame.unit);
    // Handed back so that callers place their own marks and the caption in the same units.
    return frame;
}

void DrawCaption(QPainter& painter, const QRectF& area, const PictureFrame& frame, const QString& text, const QColor& colour)
{
    painter.setFont(Font(30 * frame.unit, true));
    painter.setPen(colour);
    // The 12 units of space and the 30 of the font fit in the 50 that the frame keeps free below
    // itself.
    const qreal top = frame.rect.bottom() + 12 * frame.unit;
    painter.drawText(QRectF(area.left(), top, area.width(), area.bottom() - top), Qt::AlignHCenter | Qt::AlignTop, text);
}

// Draws with the caller's pen. The head is one horizontal and one vertical stroke from the tip,
// each a third of the arrow's extent that way: from (26, 20) to (-28, -18) they run 18 right and
// about 12.7 down. The signs follow the direction, so every diagonal works, but a level or upright
// arrow would show no head.
void DrawArrow(QPainter& painter, const QPointF& from, const QPointF& to)
{
    painter.drawLine(from, to);
    const QPointF back = (from - to) / 3.0;
    painter.drawLine(to, to + QPointF(back.x(), 0));
    painter.drawLine(to, to + QPointF(0, back.y()));
}

// A rounded plate with a vertical gradient and a light upper half, the look of the program's buttons.
void DrawPlate(QPainter& painter, const QRectF& rect, qreal radius, const QColor& top, const QColor& bottom)
{
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, radius, radius);
    QLinearGradient sheen(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
    sheen.setColorAt(0, QColor(255, 255, 255, 90));
    sheen.setColorAt(1, QColor(255, 255, 255, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sheen);
    // One pixel inside the plate, so the sheen leaves the dark outline visible. The painter is
    // left without a pen, so callers set one before they draw lines or text.
    painter.drawRoundedRect(QRectF(rect.left() + 1, rect.top() + 1, rect.width() - 2, rect.height() / 2), radius, radius);
}

} // namespace

void DrawTransparentButton(QPainter& painter, const QRectF& area)
{
    QLinearGradient sheen(area.topLeft(), area.bottomLeft());
    sheen.setColorAt(0, QColor(255, 255, 255, 70));
    sheen.setColorAt(0.5, QColor(255, 255, 255, 25));
    // Two stops this close make the sheen end in a sharp edge at half height instead of fading
    // out.
    sheen.setColorAt(0.51, QColor(255, 255, 255, 0));
    sheen.setColorAt(1, QColor(255, 255, 255, 12));
    painter.fillRect(area, sheen);
}

void DrawCheckBox(QPainter& painter, const QRectF& area, bool checked)
{
    // The inset of 1.5 centres the one-pixel outline on half coordinates, so it fills whole pixels
    // and stays crisp.
    const QRectF box = area.adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(QColor(230, 230, 230), 1));
    painter.setBrush(QColor(60, 60, 60));
    painter.drawRoundedRect(box, 2, 2);
    if (!checked)
        return;
    painter.setPen(QPen(QColor(255, 219, 38), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The offsets are fixed pixels for a small box. In a 16 x 16 area the box runs from 1.5 to
    // 14.5 and the tick goes through (4, 8), (7, 11.5) and (12, 4.5).
    const QPolygonF tick({ QPointF(box.left() + 2.5, box.center().y()), QPointF(box.left() + 5.5, box.bottom() - 3),
        QPointF(box.right() - 2.5, box.top() + 3) });
    painter.drawPolyline(tick);
}

// Translucent, so that it takes its tone from the tree behind it: dark under the white captions of the dark
// editions, light under the dark grey captions of the light ones.
void DrawButtonFeature(QPainter& painter, const QRectF& area)
{
    DrawPlate(painter, area.adjusted(0.5, 0.5, -0.5, -0.5), 5, QColor(150, 150, 150, 70), QColor(60, 60, 60, 90));
}

void DrawEditionIcon(QPainter& painter, const QRectF& area, const QString& productName)
{
    const QRectF plate = area.adjusted(2, 2, -2, -2);
    DrawPlate(painter, plate, plate.width() / 5, QColor(70, 120, 180), QColor(25, 55, 95));
    // A magnifying glass over the product's initial.
    painter.setFont(Font(plate.height() * 0.5, true));
    painter.setPen(Qt::white);
    // Cutting a fifth off the right and bottom centres the letter at 40% of the plate, close to
    // the lens centre at 42%. An empty name draws no letter.
    painter.drawText(plate.adjusted(0, 0, -plate.width() * 0.2, -plate.height() * 0.2), Qt::AlignCenter, productName.left(1));
    painter.setPen(QPen(QColor(255, 219, 38), plate.width() / 14, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    const QPointF lens(plate.left() + plate.width() * 0.42, plate.top() + plate.height() * 0.42);
    const qreal radius = plate.width() * 0.26;
    painter.drawEllipse(lens, radius, radius);
    // A point on the ring's diagonal lies about 0.707 of the radius away along each axis, so 0.72
    // starts the handle right at the ring. On a 64 x 64 area it runs from about 38.4 to 53.6 both
    // ways.
    painter.drawLine(lens + QPointF(radius, radius) * 0.72, plate.bottomRight() - QPointF(plate.width(), plate.height()) * 0.14);
}

// The circles and texts are placed from the painter's origin, not from the area's corner, so the
// area has to start at (0, 0). Text positions are fixed pixels and do not grow with the area.
void DrawSplash(QPainter& painter, const QRectF& area, const QString& productName)
{
    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0, QColor(235, 238, 242));
    background.setColorAt(1, QColor(175, 185, 198));
    painter.fillRect(area, background);
    // Soft circles as neutral art on the right; the left side keeps room for the version and message texts.
    for (int i = 0; i < 4; ++i) {
        // Each glow reaches further than its circle, so the fill is still faintly white at the
        // rim. The circles shrink from 0.7 to 0.25 of the height, largest first, and their
        // outlines grow more opaque from 40 to 115.
        QRadialGradient glow(QPointF(area.width() * 0.8, area.height() * 0.35), area.height() * (0.9 - i * 0.18));
        glow.setColorAt(0, QColor(255, 255, 255, 60));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        painter.setPen(QPen(QColor(70, 120, 180, 40 + i * 25), 2));
        painter.setBrush(glow);
        const qreal radius = area.height() * (0.7 - i * 0.15);
        painter.drawEllipse(QPointF(area.width() * 0.8, area.height() * 0.35), radius, radius);
    }
    painter.setFont(Font(34, true));
    painter.setPen(QColor(40, 40, 40));
    painter.drawText(QRectF(20, 40, area.width() - 40, 60), Qt::AlignLeft | Qt::AlignVCenter, productName);
    painter.setFont(Font(13, false));
    painter.drawText(QRectF(22, 95, area.width() - 40, 24), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Forensic acquisition and review"));
    painter.setPen(QPen(QColor(70, 120, 180), 3));
    painter.drawLine(QPointF(20, 128), QPointF(area.width() * 0.55, 128));
}

void DrawProductLogo(QPainter& painter, const QRectF& area, const QString& productName, const QColor& text)
{
    // Everything follows from the height: at 100 pixels the icon is 60 wide and spans 4 to 64, and
    // the name gets the 32 pixels from 68 down in a 17-pixel font.
    const qreal side = area.height() * 0.6;
    DrawEditionIcon(painter, QRectF(area.center().x() - side / 2, area.top() + 4, side, side), productName);
    painter.setFont(Font(area.height() * 0.17, true));
    painter.setPen(text);
    painter.drawText(QRectF(area.left(), area.top() + side + 8, area.width(), area.height() - side - 8),
        Qt::AlignHCenter | Qt::AlignTop, productName);
}

void DrawCorrupted(QPainter& painter, const QRectF& area)
{
    const PictureFrame frame = DrawPictureFrame(painter, area);
    // A crack across the picture.
    const QPolygonF crack({ frame.At(95, -6), frame.At(115, 35), frame.At(90, 70), frame.At(120, 105), frame.At(100, 146) });
    // The crack is a background-coloured line over the finished picture. Its ends lie 6 units
    // above and below the frame, so it cuts through the outline as well.
    painter.setPen(QPen(Paper, 10 * frame.unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(crack);
    // A red cross in a circle over the lower right corner.
    const QPointF centre = frame.At(195, 130);
    const qreal unit = frame.unit;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Alert);
    painter.drawEllipse(centre, 28 * unit, 28 * unit);
    painter.setPen(QPen(Qt::white, 8 * unit, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-12, -12) * unit, centre + QPointF(12, 12) * unit);
    painter.drawLine(centre + QPointF(-12, 12) * unit, centre + QPointF(12, -12) * unit);
    DrawCaption(painter, area, frame, QStringLiteral("Corrupted"), Alert);
}

void DrawLargeImage(QPainter& painter, const QRectF& area)
{
    const PictureFrame frame = DrawPictureFrame(painter, area);
    // Arrows pointing out of every corner: the picture is bigger than the view can take.
    const qreal unit = frame.unit;
    painter.setPen(QPen(QColor(30, 100, 190), 7 * unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Each arrow starts inside the picture and ends 28 units beside and 18 above or below it. The
    // side margins are 60 units wide, so the tips stay within the area's width.
    DrawArrow(painter, frame.At(26, 20), frame.At(-28, -18));
    DrawArrow(painter, frame.At(174, 20), frame.At(228, -18));
    DrawArrow(painter, frame.At(26, 120), frame.At(-28, 158));
    DrawArrow(painter, frame.At(174, 120), frame.At(228, 158));
    DrawCaption(painter, area, frame, QStringLiteral("Large image"), Ink);
}

namespace {

void DrawSmartphoneFace(QPainter& painter, const QRectF& body, qreal unit)
{
    // The larger margins above and below leave room for the speaker slot and the round button,
    // which sits halfway up the lower 26 units. At a unit of 1, a 116 x 208 body gets a 100 x 160
    // screen.
    const QRectF screen = body.adjusted(8 * unit, 22 * unit, -8 * unit, -26 * unit);
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0, QColor(120, 160, 200));
    glass.setColorAt(1, QColor(40, 60, 90));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glass);
    painter.drawRoundedRect(screen, 3 * unit, 3 * unit);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(QPointF(body.center().x(), body.bottom() - 13 * unit), 6 * unit, 6 * unit);
    painter.drawRoundedRect(QRectF(body.center().x() - 10 * unit, body.top() + 10 * unit, 20 * unit, 3 * unit), unit, unit);
}

void DrawKeypadFace(QPainter& painter, const QRectF& body, qreal unit)
{
    const QRectF screen(body.left() + 10 * unit, body.top() + 18 * unit, body.width() - 20 * unit, body.height() * 0.38);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 190, 160));
    painter.drawRoundedRect(screen, 2 * unit, 2 * unit);
    painter.setBrush(QColor(235, 235, 235));
    // The 32 units are two side margins of 10 and two gaps of 6 between three keys. A body 100
    // units wide has keys of about 22.7.
    const qreal keyWidth = (body.width() - 32 * unit) / 3;
    // Row pitch rather than the key's own height: 4 units of each row stay empty as the gap. The
    // 26 units taken off include the 12 between the screen and the first row.
    const qreal keyHeight = (body.bottom() - screen.bottom() - 26 * unit) / 4;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            painter.drawRoundedRect(QRectF(body.left() + 10 * unit + column * (keyWidth + 6 * unit),
                                        screen.bottom() + 12 * unit + row * keyHeight, keyWidth, keyHeight - 4 * unit),
                2 * unit, 2 * unit);
}

} // namespace

// Heights are counted in units of the width too, so the area should be about square: a phone
// reaches down to 224 of the 240 units. The body colour paints a phone's case, but on a SIM card
// only the contact plate.
void DrawDevice(QPainter& painter, const QRectF& area, DeviceKind kind, const QColor& body)
{
    const qreal unit = area.width() / 240.0;
    if (kind == DeviceKind::SimCard) {
        // A card with one corner cut and its gold contact plate.
        const QRectF card(area.left() + 40 * unit, area.top() + 60 * unit, 160 * unit, 120 * unit);
        // The outline starts 30 units right of the top left corner and ends 30 below it;
        // drawPolygon joins the two, and that closing edge is the cut corner.
        QPolygonF outline({ card.topLeft() + QPointF(30 * unit, 0), card.topRight(), card.bottomRight(), card.bottomLeft(),
            card.topLeft() + QPointF(0, 30 * unit) });
        painter.setPen(QPen(QColor(40, 40, 40), 3 * unit));
        painter.setBrush(QColor(240, 240, 240));
        painter.drawPolygon(outline);
        painter.setBrush(body);
        const QRectF chip(card.left() + 40 * unit, card.top() + 30 * unit, 64 * unit, 56 * unit);
        painter.drawRoundedRect(chip, 6 * unit, 6 * unit);
        painter.setPen(QPen(QColor(120, 90, 20), 2 * unit));
        painter.drawLine(QPointF(chip.center().x(), chip.top()), QPointF(chip.center().x(), chip.bottom()));
        painter.drawLine(QPointF(chip.left(), chip.center().y()), QPointF(chip.right(), chip.center().y()));
        return;
    }
    // A new DeviceKind would be drawn as a keypad phone, here and in the choice of face below,
    // unless it gets a case of its own.
    const qreal width = kind == DeviceKind::Smartphone ? 116 : 100;
    const QRectF outline(area.center().x() - width / 2 * unit, area.top() + 16 * unit, width * unit, 208 * unit);
    // Shaded from left to right, lighter to darker than the given colour, so one colour per device
    // is enough.
    QLinearGradient shade(outline.topLeft(), outline.topRight());
    shade.setColorAt(0, body.lighter(140));
    shade.setColorAt(1, body.darker(130));
    painter.setPen(QPen(body.darker(200), 2 * unit));
    painter.setBrush(shade);
    painter.drawRoundedRect(outline, 16 * unit, 16 * unit);
    if (kind == DeviceKind::Smartphone)
        DrawSmartphoneFace(painter, outline, unit);
    else
        DrawKeypadFace(painter, outline, unit);
}

void DrawMakerMark(QPainter& painter, const QRectF& area)
{
    // A ring with a stylised initial above the maker's name.
    const qreal radius = area.height() * 0.28;
    const QPointF centre(area.center().x(), area.top() + area.height() * 0.36);
    painter.setPen(QPen(QColor(70, 120, 180), radius * 0.16));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    painter.setFont(Font(radius * 1.1, true));
    // Text is drawn in the pen's colour, so the ring's blue has to be replaced before the letter;
    // the name below keeps this grey.
    painter.setPen(QColor(200, 205, 210));
    painter.drawText(
        QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter, QStringLiteral("H"));
    painter.setFont(Font(area.height() * 0.15, true));
    painter.drawText(QRectF(area.left(), area.top() + area.height() * 0.7, area.width(), area.height() * 0.25), Qt::AlignCenter,
        QStringLiteral("HALVORN"));
}
