/*
 * Checks how a properties dock reacts to being closed. Without a parent it refuses to close and
 * stays visible. Inside a panel, its close button hides the whole panel, neighbours included, and
 * leaves the dock's own state alone, so showing the panel again is enough to bring the dock back.
 */
#include "widgets/PropertiesDockWidget.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

#include <vector>

namespace {

TEST(PropertiesDockWidgetTest, ClosingADockWithoutParentIsRefusedAndHidesNothing)
{
    PropertiesDockWidget dock;
    dock.show();
    EXPECT_FALSE(dock.close());
    EXPECT_TRUE(dock.isVisible());
}

TEST(PropertiesDockWidgetTest, CloseButtonHidesThePanelAndLeavesTheDockItself)
{
    // Declared first: the dock reports once more while the panel destroys it.
    std::vector<bool> visibility;
    QWidget panel;
    auto* layout = new QVBoxLayout(&panel);
    auto* dock = new PropertiesDockWidget(&panel);
    dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    dock->setWidget(new QLabel("Details"));
    layout->addWidget(dock);
    auto* neighbour = new QLabel("Neighbour", &panel);
    layout->addWidget(neighbour);
    panel.show();
    ASSERT_TRUE(dock->isVisible());

    QObject::connect(dock, &QDockWidget::visibilityChanged, [&visibility](bool visible) { visibility.push_back(visible); });
    // Qt's object name for the close button in a dock's standard title bar.
    auto* closeButton = dock->findChild<QAbstractButton*>("qt_dockwidget_closebutton");
    ASSERT_NE(closeButton, nullptr);
    closeButton->click();

    EXPECT_TRUE(panel.isHidden());
    // isHidden() tells whether the dock itself was hidden, whereas isVisible() also depends on its
    // parents.
    EXPECT_FALSE(dock->isHidden());
    EXPECT_FALSE(neighbour->isVisible());
    // Exactly one report for the click; a second would mean that the dock was hidden separately.
    EXPECT_EQ(visibility, std::vector<bool> { false });

    // The main window shows the panel again, dock and all.
    panel.show();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(visibility, (std::vector<bool> { false, true }));
}

} // namespace
