#include "widgets/PlastiqueStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

// The picture cache's measure of what it holds, which Qt's own tests use.
#define Q_TEST_QPIXMAPCACHE
#include <QPixmapCache>

#include <memory>

namespace {

TEST(PlastiqueStyleTest, WidgetsShareOneStyleThatOutlivesThem)
{
    QStyle* style = PlastiqueStyle();
    ASSERT_NE(style, nullptr) << "Qt's plastique style plug-in (qt5-style-plugins) is missing";
    EXPECT_EQ(style->objectName(), QStringLiteral("plastique"));
    EXPECT_EQ(style->parent(), qApp);
    {
        QTableWidget first;
        auto second = std::make_unique<QTableWidget>();
        ApplyPlastiqueStyle(first);
        ApplyPlastiqueStyle(*second);
        EXPECT_EQ(first.style(), style);
        EXPECT_EQ(second->style(), style);
        second.reset();
        EXPECT_EQ(first.style()->objectName(), QStringLiteral("plastique"));
    }
    EXPECT_EQ(PlastiqueStyle(), style);
    EXPECT_NE(QApplication::style(), style) << "the application keeps its own style";
}

TEST(PlastiqueStyleTest, RowHeadersThatLookAlikeShareTheirCachedPicture)
{
    // Styled by a sheet as the case tables are; row headers large enough that each picture weighs in the cache, and
    // no scroll bar, whose pictures would be measured too.
    QTableWidget table(600, 2);
    ApplyPlastiqueStyle(table);
    table.setStyleSheet(QStringLiteral("QHeaderView::section { color: white; background-color: rgb(60, 60, 60); }"));
    table.verticalHeader()->setMinimumWidth(200);
    table.verticalHeader()->setDefaultSectionSize(60);
    table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table.resize(400, 400);
    QPixmapCache::clear();
    table.grab();
    const int firstScreen = QPixmapCache::totalUsed();
    ASSERT_GT(firstScreen, 0) << "plastique cached no picture: nothing here is measured";

    // Scrolled to the end a screen at a time: a hundred screens of row headers of one look, whose pictures, one per
    // header painted, would fill the cache.
    const int rowsInView = table.viewport()->height() / 60;
    for (int row = 0; row < table.rowCount(); row += rowsInView) {
        table.scrollTo(table.model()->index(row, 0), QAbstractItemView::PositionAtTop);
        table.grab();
    }
    EXPECT_LE(QPixmapCache::totalUsed(), 2 * firstScreen);
}

} // namespace
