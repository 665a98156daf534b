#include "widgets/PlastiqueStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QTableWidget>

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

} // namespace
