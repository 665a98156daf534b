#include "tests/mvc/start/endtoend/EditionSteps.h"

#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

#include <QStackedWidget>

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

EndToEndRun::StepBody CloseWithoutQuestion()
{
    return [](VelmoraKR& window) {
        window.close();
        EXPECT_TRUE(WaitUntil([&window] { return !window.isVisible(); }, ProgramWaitMs)) << "the window stayed open";
    };
}

} // namespace EditionSteps
