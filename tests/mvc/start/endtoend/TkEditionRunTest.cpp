#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "tests/mvc/start/endtoend/CaseScenario.h"
#include "tests/mvc/start/endtoend/EditionSteps.h"
#include "tests/mvc/start/endtoend/EndToEndRun.h"
#include "tests/mvc/start/endtoend/StepScreenshots.h"
#include "tests/mvc/start/endtoend/UpdateQuestion.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>

namespace {

constexpr int TkEdition = 3;

// The TK edition's run: the update question at the start, an all-data acquisition of the scenario's device whose
// categories show their content, and a close that does not keep the new case.
TEST(TkEditionRun, AsksAboutUpdatesAcquiresAndShowsEachCategory)
{
    using namespace EditionSteps;
    EndToEndRun run(TkEdition);
    const CaseScenario scenario;
    const TempFolder work;
    // The private settings hold no answer to the question yet, so the start asks it.
    const UpdateQuestionAnswer update(
        [&run](QDialog& question) { run.Screenshots().TakeWithDialog(question, "update question"); });
    int passwordAsked = 0;
    int saveAsked = 0;
    run.AddStep("welcome", WelcomePage(FormPages::StartButtonsPage::VKR));
    run.AddStep("update question answered no", [&update](VelmoraKR&) {
        ASSERT_TRUE(QTest::qWaitFor([&update] { return update.Asked() > 0; }, ProgramWaitMs))
            << "the start never asked about updates";
    });
    run.AddStep("device appears", DeviceAppears(scenario, work.File(QStringLiteral("track.bin"))));
    run.AddStep("device picked", [](VelmoraKR& window) {
        StartAcquisition("pushButtonStartAcquisition_VKR_page")(window);
        if (!::testing::Test::HasFatalFailure())
            DevicePicked()(window);
    });
    run.AddStep("all data acquired", AllDataAcquired(scenario, passwordAsked, run.Screenshots()));
    run.AddStep("categories show their content", CategoriesShowTheirContent(scenario));
    run.AddStep("close without saving", CloseAnsweringSaveQuestion(QMessageBox::No, saveAsked, run.Screenshots()));

    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(update.Asked(), 1);
    EXPECT_EQ(passwordAsked, 1);
    EXPECT_EQ(saveAsked, 1);
    EXPECT_EQ(run.StepsRun().size(), 7u);
}

} // namespace
