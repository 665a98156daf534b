// Draws the pictures that the gallery shows in place of a file it cannot show: a damaged file and a file
// too large to read. Run at build time: draw-placeholders <output folder>.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cstdio>
#include <functional>

namespace {

const int Width = 320;
const int Height = 240;
// Spans x 60 to 260 and y 30 to 170: centred across the width, with 70 pixels left below for the
// caption. Both drawings place their parts relative to its edges.
const QRectF Frame(60, 30, 200, 140);
const QColor Paper(245, 245, 245);
const QColor Ink(90, 90, 90);
const QColor Alert(200, 40, 40);

// A framed picture of a hill under the sun, the common part of both drawings.
void DrawPictureFrame(QPainter& painter)
{
    painter.setPen(QPen(Ink, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(Frame, 10, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(150, 150, 150));
    // The outline runs through (70,160), (140,85), (180,125), (205,105) and (250,160), which gives
    // a high peak on the left and a lower one on the right.
    QPainterPath hill;
    hill.moveTo(Frame.left() + 10, Frame.bottom() - 10);
    hill.lineTo(Frame.left() + 80, Frame.top() + 55);
    hill.lineTo(Frame.left() + 120, Frame.top() + 95);
    hill.lineTo(Frame.left() + 145, Frame.top() + 75);
    hill.lineTo(Frame.right() - 10, Frame.bottom() - 10);
    hill.closeSubpath();
    painter.drawPath(hill);
    painter.drawEllipse(QPointF(Frame.right() - 45, Frame.top() + 35), 16, 16);
}

void DrawCaption(QPainter& painter, const QString& text, const QColor& color)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text in proportion to the fixed picture size, whatever the screen
    // resolution.
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(color);
    // The text box starts at y 182 and is 58 pixels high, which leaves room for one line of the
    // 30-pixel font.
    painter.drawText(QRectF(0, Frame.bottom() + 12, Width, Height - Frame.bottom() - 12), Qt::AlignHCenter | Qt::AlignTop, text);
}

void DrawCorrupted(QPainter& painter)
{
    DrawPictureFrame(painter);
    // A crack across the picture.
    const QPolygonF crack({QPointF(Frame.left() + 95, Frame.top() - 6), QPointF(Frame.left() + 115, Frame.top() + 35),
        QPointF(Frame.left() + 90, Frame.top() + 70), QPointF(Frame.left() + 120, Frame.top() + 105),
        QPointF(Frame.left() + 100, Frame.bottom() + 6)});
    // The crack has the background's colour and runs 6 pixels past the frame at both ends, so it
    // cuts through the border too and the picture looks split.
    painter.setPen(QPen(Paper, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(crack);
    // A red cross in a circle over the lower right corner.
    const QPointF centre(Frame.right() - 5, Frame.bottom() - 10);
    // The wide crack pen is still set and would otherwise outline the circle.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Alert);
    painter.drawEllipse(centre, 28, 28);
    painter.setPen(QPen(Qt::white, 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre + QPointF(-12, -12), centre + QPointF(12, 12));
    painter.drawLine(centre + QPointF(-12, 12), centre + QPointF(12, -12));
    DrawCaption(painter, QStringLiteral("Corrupted"), Alert);
}

void DrawArrow(QPainter& painter, const QPointF& from, const QPointF& to)
{
    painter.drawLine(from, to);
    // The head is one horizontal and one vertical stroke, each a third of the shaft's extent on
    // that axis. From (86,50) to (32,12), back is (18, 12.7), so the strokes end at (50,12) and
    // (32,24.7). This looks right only for slanted arrows; a level one would get a single stroke
    // along its own shaft.
    const QPointF back = (from - to) / 3.0;
    painter.drawLine(to, to + QPointF(back.x(), 0));
    painter.drawLine(to, to + QPointF(0, back.y()));
}

void DrawLargeImage(QPainter& painter)
{
    DrawPictureFrame(painter);
    // Arrows pointing out of every corner: the picture is bigger than the view can take.
    painter.setPen(QPen(QColor(30, 100, 190), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Each arrow starts this far inside its corner and ends 28 by 18 pixels outside it; only the
    // signs change from corner to corner.
    const QPointF inset(26, 20);
    DrawArrow(painter, Frame.topLeft() + inset, Frame.topLeft() - QPointF(28, 18));
    DrawArrow(painter, Frame.topRight() + QPointF(-inset.x(), inset.y()), Frame.topRight() + QPointF(28, -18));
    DrawArrow(painter, Frame.bottomLeft() + QPointF(inset.x(), -inset.y()), Frame.bottomLeft() + QPointF(-28, 18));
    DrawArrow(painter, Frame.bottomRight() - inset, Frame.bottomRight() + QPointF(28, 18));
    DrawCaption(painter, QStringLiteral("Large image"), Ink);
}

bool Save(const QString& path, const std::function<void(QPainter&)>& draw)
{
    QImage image(Width, Height, QImage::Format_ARGB32);
    image.fill(Paper);
    {
        // The inner block ends the painter before the image is saved, so that all drawing is
        // finished by then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        draw(painter);
    }
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "draw-placeholders: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-placeholders <output folder>\n");
        return 2;
    }
    // Must be set before the application object is made, which picks its platform then. Offscreen
    // lets the build run without a display, while the text drawing still gets the application it
    // needs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // The folder must exist already, as saving does not create it. A failure on the first picture
    // skips the second.
    const bool drawn = Save(folder.filePath(QStringLiteral("Corrupted.png")), &DrawCorrupted)
        && Save(folder.filePath(QStringLiteral("Large_image.png")), &DrawLargeImage);
    return drawn ? 0 : 1;
}
