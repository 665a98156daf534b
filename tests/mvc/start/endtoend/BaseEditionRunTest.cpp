#include "controls/DeviceItem.h"
#include "controls/DevicesView.h"
#include "controls/DevicesViewWidget.h"
#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "tests/mvc/start/endtoend/AppFolder.h"
#include "tests/mvc/start/endtoend/CaseScenario.h"
#include "tests/mvc/start/endtoend/EndToEndRun.h"
#include "tests/mvc/start/endtoend/WindowParts.h"
#include "tests/support/EventWait.h"
#include "tests/support/TempFolder.h"
#include "widgets/ModalSeam.h"
#include "widgets/PasswordDialogWidget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// Generous for the sanitizer build on a busy machine: every wait ends as soon as its state is seen.
const int AcquisitionTimeoutMs = 120000;
const int ShowTimeoutMs = 20000;

int MainPage(VelmoraKR& window)
{
    return FindPart<QStackedWidget>(window, "stackedMainPage").currentIndex();
}

void Click(QWidget& window, const char* button)
{
    auto& part = FindPart<QPushButton>(window, button);
    if (!part.isVisible() || !part.isEnabled())
        throw std::runtime_error(std::string(button) + " cannot be clicked");
    QTest::mouseClick(&part, Qt::LeftButton);
}

class BaseEditionRun : public ::testing::Test {
protected:
    CaseScenario scenario;
    TempFolder work;
};

TEST_F(BaseEditionRun, AcquiresFromASimulatedDeviceAndDiscardsTheCase)
{
    EndToEndRun run(0);
    run.AddStep("01-welcome", [&](VelmoraKR& window) {
        EXPECT_EQ(MainPage(window), FormPages::MainPage::Welcome);
        scenario.PlaceDevice(AppFolder::Subfolder("devices"), work.File("track.bin"));
        auto& devices = FindPart<DevicesViewWidget>(window, "widgetConnectedDevices");
        ASSERT_TRUE(WaitUntil([&] { return devices.GetDevices().size() == 1; }, ShowTimeoutMs));
    });
    run.AddStep("02-acquisition", [&](VelmoraKR& window) {
        Click(window, "pushButtonStartAcquisition_VKR_page");
        ASSERT_EQ(MainPage(window), FormPages::MainPage::SelectDevice);
        auto& devices = FindPart<DevicesViewWidget>(window, "widgetConnectedDevices");
        Controls::DeviceItem* item = devices.View()->Items().value(0);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(devices.View()->viewport(), Qt::LeftButton, Qt::NoModifier,
            devices.View()->mapFromScene(item->sceneBoundingRect().center()));
        ASSERT_EQ(MainPage(window), FormPages::MainPage::SelectFeature);
        EXPECT_TRUE(FindPart<QPushButton>(window, "pushButtonAcquireAllFeatures").isVisible());
        EXPECT_FALSE(FindPart<QPushButton>(window, "pushButtonAcquireTextualData").isVisible());
        ScopedModalHandler password([&](QDialog& dialog) {
            if (!qobject_cast<PasswordDialogWidget*>(&dialog)) {
                ADD_FAILURE() << "unexpected " << dialog.metaObject()->className() << " " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            FindPart<QLineEdit>(dialog, "lineEditEnterPassword").setText(scenario.password);
            return int(QDialog::Accepted);
        });
        Click(window, "pushButtonAcquireAllFeatures");
        auto& details = FindPart<QLabel>(window, "label_Acquisition_Details");
        ASSERT_TRUE(WaitUntil([&] { return details.text() == "Acquisition completed"; }, AcquisitionTimeoutMs))
            << details.text().toStdString();
    });
    run.AddStep("08-close", [](VelmoraKR& window) {
        ScopedModalHandler discard([](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Saving Data");
            return int(QMessageBox::No);
        });
        window.close();
        EXPECT_TRUE(WaitUntil([&] { return !window.isVisible(); }, 10000));
    });
    EXPECT_EQ(run.Run(), 0);
}

} // namespace
