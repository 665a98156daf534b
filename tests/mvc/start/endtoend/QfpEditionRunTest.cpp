#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "tests/mvc/start/endtoend/CaseScenario.h"
#include "tests/mvc/start/endtoend/EditionSteps.h"
#include "tests/mvc/start/endtoend/EndToEndRun.h"
#include "tests/mvc/start/endtoend/UpdateQuestion.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr int QfpEdition = 1;

using namespace EditionSteps;

// The features the acquisition panel lists, as the plug-in named them.
QStringList ListedFeatures(QWidget& window)
{
    const auto& statuses = FindPart<QTableWidget>(window, "tableWidgetStatuses");
    QStringList features;
    for (int row = 0; row < statuses.rowCount(); ++row)
        features << (statuses.item(row, 0) ? statuses.item(row, 0)->text().trimmed() : QString());
    return features;
}

// The QFP edition's run: the all-data acquisition that picking the device starts, with no feature page between.
TEST(QfpEditionRun, PickingTheDeviceAcquiresAllDataAtOnce)
{
    EndToEndRun run(QfpEdition);
    const CaseScenario scenario;
    const TempFolder work;
    // The private settings hold no answer to the question yet, so the start asks it.
    const UpdateQuestionAnswer update(
        [&run](QDialog& question) { run.Screenshots().TakeWithDialog(question, QStringLiteral("update question")); });
    int passwordAsked = 0;
    int saveAsked = 0;

    run.AddStep("welcome", WelcomePage(FormPages::StartButtonsPage::Quenfel));
    run.AddStep("update question answered no", [&update](VelmoraKR&) {
        ASSERT_TRUE(QTest::qWaitFor([&update] { return update.Asked() > 0; }, ProgramWaitMs))
            << "the start never asked about updates";
    });
    run.AddStep("device appears", DeviceAppears(scenario, work.File(QStringLiteral("track.bin"))));
    run.AddStep("start acquisition", StartAcquisition("pushButtonStartAcquisition"));
    run.AddStep("device picked and all data acquired", [&](VelmoraKR& window) {
        auto& pages = FindPart<QStackedWidget>(window, "stackedMainPage");
        std::vector<int> pagesShown;
        const QMetaObject::Connection pageWatch = QObject::connect(
            &pages, &QStackedWidget::currentChanged, &pages, [&pagesShown](int page) { pagesShown.push_back(page); });
        const ScopedModalHandler password(AnswerPassword(scenario.password, passwordAsked, run.Screenshots()));
        PickDevice(window, 0);
        const bool completed = AcquisitionCompletes(window);
        QObject::disconnect(pageWatch);
        ASSERT_TRUE(completed) << "the acquisition did not complete";
        EXPECT_EQ(std::count(pagesShown.begin(), pagesShown.end(), FormPages::MainPage::SelectFeature), 0)
            << "the feature page was shown";
        EXPECT_EQ(pages.currentIndex(), FormPages::MainPage::ViewData);
        // A textual-data acquisition would have left the pictures and the videos out.
        EXPECT_EQ(ListedFeatures(window),
            QStringList({ QStringLiteral("Contacts"), QStringLiteral("Camera roll"), QStringLiteral("Videos"),
                QStringLiteral("Files") }));
    });
    run.AddStep("categories show their content", CategoriesShowTheirContent(scenario));
    // The new case is not kept: No closes and removes it.
    run.AddStep("close without saving", CloseAnsweringSaveQuestion(QMessageBox::No, saveAsked, run.Screenshots()));

    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(run.StepsRun().size(), 7u);
    EXPECT_EQ(update.Asked(), 1);
    EXPECT_EQ(passwordAsked, 1);
    EXPECT_EQ(saveAsked, 1);
}

} // namespace
