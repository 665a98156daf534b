#include "mainwindow/FormPages.h"
#include "tests/mvc/start/endtoend/EditionSteps.h"
#include "tests/mvc/start/endtoend/EndToEndRun.h"
#include "tests/mvc/start/endtoend/StepScreenshots.h"
#include "tests/mvc/start/endtoend/UpdateQuestion.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

namespace {

constexpr int TkEdition = 3;

TEST(TkEditionRun, ShowsItsWelcomePageAsksAboutUpdatesAndCloses)
{
    EndToEndRun run(TkEdition);
    // The private settings hold no answer to the question yet, so the start asks it.
    const UpdateQuestionAnswer update(
        [&run](QDialog& question) { run.Screenshots().TakeWithDialog(question, "update question"); });
    run.AddStep("welcome", EditionSteps::WelcomePage(FormPages::StartButtonsPage::VKR));
    run.AddStep("update question answered no", [&update](VelmoraKR&) {
        ASSERT_TRUE(WaitUntil([&update] { return update.Asked() > 0; }, EditionSteps::ProgramWaitMs))
            << "the start never asked about updates";
    });
    run.AddStep("close", EditionSteps::CloseWithoutQuestion());

    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(update.Asked(), 1);
    EXPECT_EQ(run.StepsRun().size(), 3u);
}

} // namespace
