/*
 * Checks the named page numbers in FormPages against the form itself. Both tests walk a table that
 * pairs a constant with the object name of the page expected there, with the rows in page order.
 * Count, position and name are compared together, so a page added, removed or moved in the form
 * fails until the constants and the table agree with it. The starting page is read as setupUi left
 * it, which holds only while no test changes the shared form.
 */
#include "mainwindow/FormPages.h"
#include "tests/mainwindow/FormFixture.h"

#include <QStackedWidget>
#include <QTabWidget>

#include <tuple>
#include <vector>

namespace {

struct StackPages {
    const char* stack;
    std::vector<std::pair<int, const char*>> pages; // named constant -> page object name
    // The page that is current right after setupUi, which need not be the first.
    int initial;
};

} // namespace

TEST_F(FormTest, EveryStackHoldsItsPagesAtTheNamedNumbersAndStartsOnItsInitialPage)
{
    using namespace FormPages;
    // The order of the inner rows matters, since a row's position is the number its constant must
    // have. ExportPage::Finish stands third, so it must equal 2, and as the initial page it must
    // also be the current index.
    const StackPages stacks[] = {
        { "stackedToolBar",
            { { ToolBarPage::Empty, "pageEmpty" }, { ToolBarPage::BackToWelcome, "pageBackToWelcome" },
                { ToolBarPage::MainToolbar, "pageMainToolbar" }, { ToolBarPage::BackToCase, "pageBackToCase" } },
            ToolBarPage::BackToCase },
        { "stackedMainPage",
            { { MainPage::Welcome, "page_Welcome" }, { MainPage::SelectDevice, "page_SelectDevice" },
                { MainPage::SelectFeature, "page_SelectFeature" }, { MainPage::ViewData, "page_ViewData" },
                { MainPage::Options, "page_Options" }, { MainPage::About, "page_About" },
                { MainPage::ExportToExcel, "pageExportToExcel" }, { MainPage::GoogleEarth, "page_GoogleEarth" } },
            MainPage::Welcome },
        { "stackedWidget",
            { { StartButtonsPage::Quenfel, "page_Quenfe" }, { StartButtonsPage::VKR, "page_VKR" },
                { StartButtonsPage::KRBOX, "page_KRBOX" }, { StartButtonsPage::VKRSmall, "pageVKR_Small" } },
            StartButtonsPage::VKR },
        { "stackedWidgetExport",
            { { ExportPage::Start, "pageStartExport" }, { ExportPage::Progress, "pageExportProgress" },
                { ExportPage::Finish, "pageExportFinish" } },
            ExportPage::Finish },
        { "stackedWidgetData",
            { { DataPage::Empty, "pageEmpty_2" }, { DataPage::RecoveryData, "pageRecoveryData" },
                { DataPage::Gallery, "pageGallery" }, { DataPage::Multimedia, "pageMultimedia" },
                { DataPage::GoogleEarth, "pageGoogleEarth" } },
            DataPage::RecoveryData },
    };
    for (const StackPages& expected : stacks) {
        SCOPED_TRACE(expected.stack);
        const auto* stack = Find<QStackedWidget>(expected.stack);
        ASSERT_NE(stack, nullptr);
        // With equal counts, the positions walked below cover the whole stack, and a page missing
        // from the table cannot go unnoticed.
        ASSERT_EQ(stack->count(), static_cast<int>(expected.pages.size()));
        for (size_t position = 0; position < expected.pages.size(); ++position) {
            const auto& [number, page] = expected.pages[position];
            // Two separate questions: whether the constant has the value of its place in the list,
            // and whether the form keeps the named page at that number. Swapping two pages in the
            // form breaks the second check only.
            EXPECT_EQ(number, static_cast<int>(position)) << page;
            EXPECT_EQ(stack->widget(number)->objectName(), QLatin1String(page));
        }
        EXPECT_EQ(stack->currentIndex(), expected.initial);
    }
}

namespace {

// The same idea as StackPages, with the tab's caption as a third value because a tab widget shows
// one for its pages.
struct TabPages {
    const char* tabs;
    std::vector<std::tuple<int, const char*, const char*>> pages; // named constant -> page object name, fixed title
    int initial;
};

} // namespace

TEST_F(FormTest, EveryTabWidgetHoldsItsPagesAtTheNamedNumbersWithTheirFixedTitles)
{
    using namespace FormPages;
    // PanelTab::Bookmarks is the second row, so it must be 1, and the panel must start on that tab
    // although Properties comes first.
    const TabPages tabWidgets[] = {
        { "tabWidgetViewData",
            { { ViewDataTab::RecoveredData, "TabRecoveredData", "Recovered Data" },
                { ViewDataTab::Sample, "tab_4", "Sample text long text" } },
            ViewDataTab::RecoveredData },
        { "tabWidgetPanel",
            { { PanelTab::Properties, "tabProperties", "Properties" }, { PanelTab::Bookmarks, "tabBookmarks", "Bookmarks" },
                { PanelTab::AcquisitionDetails, "tabAcquisitionDetails", "Acquisition Details" },
                { PanelTab::ExtendedView, "tabExtendedView", "Extended View" },
                { PanelTab::Search, "tabSearch", "Search Results" } },
            PanelTab::Bookmarks },
    };
    for (const TabPages& expected : tabWidgets) {
        SCOPED_TRACE(expected.tabs);
        const auto* tabs = Find<QTabWidget>(expected.tabs);
        ASSERT_NE(tabs, nullptr);
        // Stops here on a mismatch, so the loop does not ask for a tab that is not there.
        ASSERT_EQ(tabs->count(), static_cast<int>(expected.pages.size()));
        for (size_t position = 0; position < expected.pages.size(); ++position) {
            const auto& [number, page, title] = expected.pages[position];
            EXPECT_EQ(number, static_cast<int>(position)) << page;
            EXPECT_EQ(tabs->widget(number)->objectName(), QLatin1String(page));
            EXPECT_EQ(tabs->tabText(number), QLatin1String(title));
        }
        EXPECT_EQ(tabs->currentIndex(), expected.initial);
    }
    // Every tab of the properties panel shows its picture.
    const auto* panel = Find<QTabWidget>("tabWidgetPanel");
    for (int tab = 0; tab < panel->count(); ++tab)
        EXPECT_FALSE(panel->tabIcon(tab).isNull()) << tab;
}
