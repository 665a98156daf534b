#include "controls/DevicesViewWidget.h"
#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Constants.h"
#include "tests/mvc/start/endtoend/AppFolder.h"
#include "tests/mvc/start/endtoend/CaseScenario.h"
#include "tests/mvc/start/endtoend/EditionSteps.h"
#include "tests/mvc/start/endtoend/EndToEndRun.h"
#include "tests/mvc/start/endtoend/StepScreenshots.h"
#include "tests/mvc/start/endtoend/UpdateQuestion.h"
#include "tests/mvc/start/endtoend/WindowParts.h"
#include "tests/support/EventWait.h"
#include "tests/support/TempFolder.h"
#include "widgets/ModalSeam.h"
#include "widgets/PasswordDialogWidget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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
class QfpEditionRun : public ::testing::Test {
protected:
    EndToEndRun run { QfpEdition };
    CaseScenario scenario;
    TempFolder work;
};

TEST_F(QfpEditionRun, PickingTheDeviceAcquiresAllDataAtOnce)
{
    const UpdateQuestionAnswer update(
        [this](QDialog& question) { run.Screenshots().TakeWithDialog(question, "update question"); });
    run.AddStep("welcome", WelcomePage(FormPages::StartButtonsPage::Quenfel));
    run.AddStep("update question answered no", [&update](VelmoraKR&) {
        ASSERT_TRUE(WaitUntil([&update] { return update.Asked() > 0; }, ProgramWaitMs))
            << "the start never asked about updates";
    });
    run.AddStep("device appears", [this](VelmoraKR& window) {
        scenario.PlaceDevice(AppFolder::Subfolder(QStringLiteral("devices")), work.File(QStringLiteral("track.bin")));
        auto& devices = FindPart<DevicesViewWidget>(window, "widgetConnectedDevices");
        ASSERT_TRUE(WaitUntil([&devices] { return devices.GetDevices().size() == 1; }, ProgramWaitMs));
    });
    run.AddStep("start acquisition", [](VelmoraKR& window) {
        QTest::mouseClick(&FindPart<QPushButton>(window, "pushButtonStartAcquisition"), Qt::LeftButton);
        ASSERT_EQ(FindPart<QStackedWidget>(window, "stackedMainPage").currentIndex(), FormPages::MainPage::SelectDevice);
    });
    run.AddStep("device picked and all data acquired", [this](VelmoraKR& window) {
        auto& pages = FindPart<QStackedWidget>(window, "stackedMainPage");
        std::vector<int> pagesShown;
        const QMetaObject::Connection pageWatch = QObject::connect(
            &pages, &QStackedWidget::currentChanged, &pages, [&pagesShown](int page) { pagesShown.push_back(page); });
        int passwordAsked = 0;
        const ScopedModalHandler password([&](QDialog& dialog) {
            if (!qobject_cast<PasswordDialogWidget*>(&dialog)) {
                ADD_FAILURE() << "a dialog other than the password's came: " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            ++passwordAsked;
            FindPart<QLineEdit>(dialog, "lineEditEnterPassword").setText(scenario.password);
            run.Screenshots().TakeWithDialog(dialog, "password");
            return int(QDialog::Accepted);
        });
        PickFirstDevice(window);
        auto& details = FindPart<QLabel>(window, "label_Acquisition_Details");
        ASSERT_TRUE(WaitUntil([&details] { return details.text() == QLatin1String("Acquisition completed"); }, ProgramWaitMs))
            << details.text().toStdString();
        QObject::disconnect(pageWatch);
        EXPECT_EQ(passwordAsked, 1);
        EXPECT_EQ(std::count(pagesShown.begin(), pagesShown.end(), FormPages::MainPage::SelectFeature), 0)
            << "the feature page was shown";
        EXPECT_EQ(pages.currentIndex(), FormPages::MainPage::ViewData);
        // A textual-data acquisition would have left the pictures and the videos out.
        EXPECT_EQ(ListedFeatures(window),
            QStringList({ QStringLiteral("Contacts"), QStringLiteral("Camera roll"), QStringLiteral("Videos"),
                QStringLiteral("Files") }));
    });
    int saveAsked = 0;
    run.AddStep("close without saving", [this, &saveAsked](VelmoraKR& window) {
        // The new case is not kept: No closes and removes it.
        const ScopedModalHandler save([this, &saveAsked](QDialog& dialog) {
            if (!ShowsText(dialog, ModelViewController::MVC_Constants::Instance()->questionSaveDataBeforeClose)) {
                ADD_FAILURE() << "a dialog other than the save question came: " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            ++saveAsked;
            run.Screenshots().TakeWithDialog(dialog, "save question");
            return int(QMessageBox::No);
        });
        window.close();
        EXPECT_TRUE(WaitUntil([&window] { return !window.isVisible(); }, ProgramWaitMs)) << "the window stayed open";
    });

    EXPECT_EQ(run.Run(), 0);
    EXPECT_EQ(update.Asked(), 1);
    EXPECT_EQ(saveAsked, 1);
    EXPECT_EQ(run.StepsRun().size(), 6u);
}

} // namespace
