#include "mainwindow/VelmoraKR.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QStackedWidget>

TEST(VelmoraKRTest, BuildsItsFormUnderItsTracerAndKeepsTheEdition)
{
    TestLog log("velmorakr-construction");
    const VelmoraKR window(2);
    EXPECT_EQ(window.GetEdition(), 2);
    EXPECT_EQ(window.objectName(), QStringLiteral("VelmoraKRClass"));
    EXPECT_EQ(window.size(), QSize(1024, 682));
    EXPECT_EQ(window.minimumSize(), QSize(1024, 560));
    EXPECT_EQ(window.locale(), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(window.font().family(), QStringLiteral("Trebuchet MS"));
    EXPECT_NE(window.findChild<QStackedWidget*>(QStringLiteral("stackedMainPage")), nullptr);
    EXPECT_EQ(log.Count("VelmoraKR::VelmoraKR [BEGIN]"), 1u);
    EXPECT_EQ(log.Count("VelmoraKR::VelmoraKR [END]"), 1u);
}

TEST(VelmoraKRTest, TakesItsParentAndWindowFlags)
{
    QWidget parent;
    const VelmoraKR window(0, &parent, Qt::Tool);
    EXPECT_EQ(window.parentWidget(), &parent);
    EXPECT_EQ(window.windowType(), Qt::Tool);
}
