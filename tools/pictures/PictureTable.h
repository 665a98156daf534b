#pragma once

#include <QColor>
#include <QRectF>
#include <QSize>

#include <functional>
#include <vector>

class QPainter;

namespace Pictures {

// Which library embeds a picture: the model keeps the gallery's placeholders for its picture loader.
enum class Embedder { Resources, Model };

// One picture: drawn with QPainter, or rendered from a Breeze theme SVG whose text colour is replaced.
struct Picture {
    const char* name; // under ":/VelmoraKR/Resources/Images/", e.g. "Check.png" or "VKR/Icon.png"
    QSize size;
    const char* breezeIcon; // path under the theme's folder; null for a drawing
    QColor colour; // replaces the theme's text colour #232629; invalid for a picture without it
    std::function<void(QPainter&, const QRectF&)> draw;
    Embedder embedder;
    // The share of the canvas's shorter side that a theme picture takes, centred: below 1 where a button shows the
    // picture at a size larger than the button itself.
    double fill = 1.0;
};

// Every picture the program shows; later widgets add their rows here.
const std::vector<Picture>& Table();

} // namespace Pictures
