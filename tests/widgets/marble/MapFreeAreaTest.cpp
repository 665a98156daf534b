/*
 * Checks that MapFreeArea picks the rectangle of a map that its controls leave free. A table pairs
 * control rectangles with the expected result on one 700 x 400 map, and a single loop runs every
 * row. Each row is checked for the exact rectangle and for touching none of its controls.
 */
#include "widgets/marble/MapFreeArea.h"

#include <gtest/gtest.h>

#include <QDebug>

namespace {

const QRectF Map(0, 0, 700, 400);
const qreal Gap = 10;

std::string Text(const QRectF& rect)
{
    QString text;
    // QDebug can already print a QRectF, so a failure shows readable coordinates.
    QDebug(&text) << rect;
    return text.toStdString();
}

TEST(MapFreeAreaTest, EachControlIsCutAwayFromTheSideThatKeepsTheLargestPicture)
{
    const struct {
        const char* name;
        QVector<QRectF> controls;
        QRectF free;
    } cases[] = {
        { "no controls: the map less its edge gap", {}, QRectF(10, 10, 680, 380) },
        { "a tall column at the right", { QRectF(560, 10, 130, 360) }, QRectF(10, 10, 540, 380) },
        { "a wide bar at the bottom", { QRectF(10, 360, 360, 30) }, QRectF(10, 10, 680, 340) },
        // Cut from the left, a picture keeps 530 / 700 of its size; cut from the top, 290 / 400.
        { "a box in the top left corner", { QRectF(10, 10, 140, 80) }, QRectF(160, 10, 530, 380) },
        { "a column, a box and a bar, as the map has them",
            { QRectF(560, 10, 130, 360), QRectF(10, 10, 150, 80), QRectF(10, 360, 360, 30) }, QRectF(10, 100, 540, 250) },
        { "a control outside the map", { QRectF(800, 10, 50, 50) }, QRectF(10, 10, 680, 380) },
        { "a control in the edge gap only", { QRectF(0, 0, 700, 5) }, QRectF(10, 10, 680, 380) },
        { "controls that cover the map", { QRectF(0, 0, 700, 400) }, QRectF() },
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const QRectF free = MapFreeArea(Map, entry.controls, Gap);
        EXPECT_EQ(free, entry.free) << Text(free);
        // The row that covers the map expects a null rectangle, which intersects nothing, so this
        // check holds there too.
        for (const QRectF& control : entry.controls)
            EXPECT_FALSE(free.intersects(control)) << Text(control);
    }
}

} // namespace
