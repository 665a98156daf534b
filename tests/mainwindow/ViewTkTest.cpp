/*
 * Checks where the TK edition's view departs from the base view and where it follows it. The
 * fixture builds a TK window for each test; the tests emit the fake controller's signals or click
 * the form's buttons, then read the current page and the list of calls the controller recorded.
 */
#include "mainwindow/FormPages.h"
#include "tests/mainwindow/EditionViewWindow.h"
#include "tests/support/TestLog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>

namespace {

using namespace FormPages;

class ViewTkTest : public ::testing::Test {
protected:
    void SetUp() override { window = MakeEditionWindow<TkWindow>(Resources::EditionTK); }

    Ui::VelmoraKRClass& Form() { return window->Form(); }

    std::unique_ptr<TkWindow> window;
};

TEST_F(ViewTkTest, PickingADeviceLeadsToTheFeaturePage)
{
    emit window->Controller().devices.signalAppearedDevice(
        Autodetect::DeviceInfo(u"/dev/android", u"", 41, PluginManager::ConnectionInfo()));
    // The list was filled by the signal just emitted. The pick must stop at the feature page
    // without asking for the acquisition of all data.
    Form().widgetConnectedDevices->slotItemSelected(Form().widgetConnectedDevices->GetDevices().value(0));
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), MainPage::SelectFeature);
    EXPECT_TRUE(window->Controller().Calls().filter("slotStartAcquisitionAllData").isEmpty());
}

TEST_F(ViewTkTest, TheImportWritesOneLogLineAndChangesNothing)
{
    TestLog log("view-tk-import");
    // Remembered rather than assumed, so the check below holds whatever page the window starts on.
    const int page = Form().stackedMainPage->currentIndex();
    window->View().slotStartImport();
    EXPECT_EQ(log.Count("MVC_View_TK::slotStartImport function is not implemented"), 1u);
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), page);
    EXPECT_TRUE(window->Controller().Calls().isEmpty());
}

TEST_F(ViewTkTest, AnEmptyCaseIsNotReported)
{
    // A box here would fail the test through the default modal handler.
    emit window->Controller().acquisition.signalCaseIsEmpty();
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), MainPage::Welcome);
}

TEST_F(ViewTkTest, TheWelcomePageIsTheBaseEditionsWithTheEditionsTexts)
{
    EXPECT_EQ(Form().stackedWidget->currentIndex(), StartButtonsPage::VKR);
    EXPECT_EQ(Form().labelStartAcquisition->text(), "Start Recovery");
    for (const QLabel* label : { Form().page_Welcome_ProductName, Form().page_Welcome_Text, Form().page_About_ProductName,
             Form().page_About_Text, Form().page_Export_Text }) {
        EXPECT_FALSE(label->text().isEmpty()) << label->objectName().toStdString();
        EXPECT_FALSE(label->text().contains(".Text")) << label->text().toStdString();
    }
    EXPECT_EQ(window->View().GetManualFileName(), u"Talvik Vazud Manual.pdf");
    EXPECT_EQ(window->View().GetEditionFolder(), "Talvik/");
    // Drops the calls recorded so far, so that the two counts below come from the clicks alone.
    window->Controller().ClearCalls();
    Form().pushButtonStartAcquisition_VKR_page->click();
    Form().pushButtonOpenCase_VKR_page->click();
    EXPECT_EQ(window->Controller().Calls().filter("slotAcquisitionStarted").size(), 1);
    EXPECT_EQ(window->Controller().Calls().filter("slotOpenFile").size(), 1);
}

} // namespace
