// Renders every picture of the table into a folder, with the .qrc files that embed them:
// draw-pictures <Breeze theme folder> <output folder>. Run at build time with the offscreen platform.

#include "tools/pictures/PictureTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// Returns false in every case, so a caller can report and give up in one statement.
bool Fail(const char* what, const QString& path)
{
    std::fprintf(stderr, "draw-pictures: %s %s\n", what, qPrintable(path));
    return false;
}

// The theme draws in its text colour #232629, which the dark dialogs would hide: each picture gets its own.
bool RenderBreeze(const Pictures::Picture& picture, const QDir& theme, QPainter& painter, const QRectF& area)
{
    const QString path = theme.filePath(QLatin1String(picture.breezeIcon));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail("cannot read", path);
    // The colour is swapped in the SVG's text, so this has to happen before the renderer parses
    // it. A picture without a colour of its own passes only if its file never uses the theme's
    // text colour.
    QByteArray svg = file.readAll();
    if (picture.colour.isValid())
        svg.replace("#232629", picture.colour.name().toLatin1());
    else if (svg.contains("#232629"))
        return Fail("needs a colour for", path);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return Fail("cannot render", path);
    // The picture keeps its own proportions, centred at its share of the canvas's shorter side.
    const qreal side = qMin(area.width(), area.height()) * picture.fill;
    // On a 48 x 32 canvas with a fill of 0.75 the side is 24, and the square's corner lands at
    // (12, 4).
    renderer.render(&painter, QRectF(area.center() - QPointF(side, side) / 2, QSizeF(side, side)));
    return true;
}

// A table entry with a breezeIcon is rendered from the theme; one without it must have a draw
// function, which is called unchecked.
bool Render(const Pictures::Picture& picture, const QDir& theme, const QString& path)
{
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so they are cleared before anything translucent is
    // blended over them.
    image.fill(Qt::transparent);
    const QRectF area(QPointF(0, 0), QSizeF(picture.size));
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        if (picture.breezeIcon) {
            if (!RenderBreeze(picture, theme, painter, area))
                return false;
        } else {
            picture.draw(painter, area);
        }
    }
    // Creating the file's own folder lets a picture's name contain subfolders; mkpath also
    // succeeds when the folder exists.
    if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG"))
        return Fail("cannot write", path);
    return true;
}

// Lists just the pictures of one embedder. The alias keeps the table's name, while the path is
// where Render saved the file.
bool WriteQrc(const QDir& folder, const QString& name, Pictures::Embedder embedder)
{
    QByteArray text = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/VelmoraKR/Resources/Images\">\n";
    for (const Pictures::Picture& picture : Pictures::Table())
        if (picture.embedder == embedder)
            text += QStringLiteral("    <file alias=\"%1\">%2</file>\n")
                        .arg(QLatin1String(picture.name), folder.filePath(QLatin1String(picture.name)))
                        .toUtf8();
    text += "  </qresource>\n</RCC>\n";
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return Fail("cannot write", path);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw-pictures <Breeze theme folder> <output folder>\n");
        return 2;
    }
    // Qt picks its platform while the application object is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    // Made absolute because rcc looks up relative paths from the .qrc file's folder, not from the
    // folder this tool was started in.
    const QDir folder(QDir(QString::fromLocal8Bit(argv[2])).absolutePath());
    // The first failure ends the run, so the .qrc files are written only after every picture they
    // name exists.
    for (const Pictures::Picture& picture : Pictures::Table())
        if (!Render(picture, theme, folder.filePath(QLatin1String(picture.name))))
            return 1;
    const bool written = WriteQrc(folder, QStringLiteral("Images.qrc"), Pictures::Embedder::Resources)
        && WriteQrc(folder, QStringLiteral("ModelImages.qrc"), Pictures::Embedder::Model);
    return written ? 0 : 1;
}
