#include "tests/mvc/start/endtoend/EditionSteps.h"

#include "controls/DeviceItem.h"
#include "controls/DevicesView.h"
#include "controls/DevicesViewWidget.h"
#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "tests/mvc/start/endtoend/WindowParts.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTest>

#include <stdexcept>

namespace EditionSteps {

EndToEndRun::StepBody WelcomePage(int startButtonsPage)
{
    return [startButtonsPage](VelmoraKR& window) {
        ASSERT_TRUE(window.isVisible());
        const auto* mainPages = window.findChild<QStackedWidget*>(QStringLiteral("stackedMainPage"));
        const auto* startButtons = window.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        ASSERT_NE(mainPages, nullptr);
        ASSERT_NE(startButtons, nullptr);
        EXPECT_EQ(mainPages->currentIndex(), FormPages::MainPage::Welcome);
        EXPECT_EQ(startButtons->currentIndex(), startButtonsPage);
    };
}

void PickFirstDevice(QWidget& window)
{
    const Controls::DevicesView* devices = FindPart<DevicesViewWidget>(window, "widgetConnectedDevices").View();
    const Controls::DeviceItem* item = devices ? devices->Items().value(0) : nullptr;
    if (!item)
        throw std::runtime_error("the device list shows no device");
    QTest::mouseClick(devices->viewport(), Qt::LeftButton, Qt::NoModifier,
        devices->mapFromScene(item->sceneBoundingRect().center()));
}

EndToEndRun::StepBody CloseWithoutQuestion()
{
    return [](VelmoraKR& window) {
        window.close();
        EXPECT_TRUE(WaitUntil([&window] { return !window.isVisible(); }, ProgramWaitMs)) << "the window stayed open";
    };
}

} // namespace EditionSteps
