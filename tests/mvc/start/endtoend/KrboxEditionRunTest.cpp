#include "mainwindow/FormPages.h"
#include "tests/mvc/start/endtoend/EditionSteps.h"
#include "tests/mvc/start/endtoend/EndToEndRun.h"

#include <gtest/gtest.h>

namespace {

constexpr int KrboxEdition = 2;

TEST(KrboxEditionRun, ShowsItsWelcomePageAndCloses)
{
    EndToEndRun run(KrboxEdition);
    run.AddStep("welcome", EditionSteps::WelcomePage(FormPages::StartButtonsPage::KRBOX));
    run.AddStep("close", EditionSteps::CloseWithoutQuestion());

    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.StepsRun().size(), 2u);
}

} // namespace
