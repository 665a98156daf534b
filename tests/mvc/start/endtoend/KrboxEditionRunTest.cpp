#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "tests/mvc/start/endtoend/AppFolder.h"
#include "tests/mvc/start/endtoend/CaseScenario.h"
#include "tests/mvc/start/endtoend/EditionSteps.h"
#include "tests/mvc/start/endtoend/EndToEndRun.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QMessageBox>

namespace {

constexpr int KrboxEdition = 2;

using namespace EditionSteps;

// The case files under a folder and its subfolders.
QStringList CaseFiles(const QString& folder)
{
    QStringList files;
    QDirIterator found(folder, { QStringLiteral("*.kr") }, QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext())
        files << found.next();
    return files;
}

// The KRBOX edition keeps a case on the workstation only until the examiner has saved it to a flash drive or chosen
// to delete it: a close that answers No to the save question deletes the new case.
TEST(KrboxEditionRun, AcquiresAndDeletesTheCaseItWasNotToSave)
{
    EndToEndRun run(KrboxEdition);
    const CaseScenario scenario;
    const TempFolder work;
    int passwordAsked = 0;
    int saveAsked = 0;
    QStringList casesAcquired;

    run.AddStep("welcome", WelcomePage(FormPages::StartButtonsPage::KRBOX));
    run.AddStep("device appears", DeviceAppears(scenario, work.File(QStringLiteral("track.bin"))));
    run.AddStep("start acquisition", StartAcquisition("pushButtonStartAcquisition_VKRBOX"));
    run.AddStep("device picked", DevicePicked());
    run.AddStep("all data acquired", [&](VelmoraKR& window) {
        AllDataAcquired(scenario, passwordAsked, run.Screenshots())(window);
        if (::testing::Test::HasFatalFailure())
            return;
        casesAcquired = CaseFiles(AppFolder::Path());
        EXPECT_EQ(casesAcquired.size(), 1) << casesAcquired.join(QLatin1Char(' ')).toStdString();
    });
    run.AddStep("categories show their content", CategoriesShowTheirContent(scenario));
    run.AddStep("close deleting the case", CloseAnsweringSaveQuestion(QMessageBox::No, saveAsked, run.Screenshots()));

    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.StepsRun().size(), 7u);
    EXPECT_EQ(passwordAsked, 1);
    EXPECT_EQ(saveAsked, 1);
    EXPECT_EQ(CaseFiles(AppFolder::Path()), QStringList()) << "the case stayed on the workstation";
}

} // namespace
