#pragma once

// The page numbers of the main window form's stacks and tab widgets: the order in which the form adds the pages
// fixes them, and the views address pages only through these names.
namespace FormPages {

// stackedMainPage
namespace MainPage {
    constexpr int Welcome = 0;
    constexpr int SelectDevice = 1;
    constexpr int SelectFeature = 2;
    constexpr int ViewData = 3;
    constexpr int Options = 4;
    constexpr int About = 5;
    constexpr int ExportToExcel = 6;
    constexpr int GoogleEarth = 7;
} // namespace MainPage

// stackedToolBar
namespace ToolBarPage {
    constexpr int Empty = 0;
    constexpr int BackToWelcome = 1;
    constexpr int MainToolbar = 2;
    constexpr int BackToCase = 3;
} // namespace ToolBarPage

// stackedWidget: the welcome page's start buttons of each edition
namespace StartButtonsPage {
    constexpr int Quenfel = 0;
    constexpr int VKR = 1;
    constexpr int KRBOX = 2;
    constexpr int VKRSmall = 3;
} // namespace StartButtonsPage

// stackedWidgetData: the right side of the data view
namespace DataPage {
    constexpr int Empty = 0;
    constexpr int RecoveryData = 1;
    constexpr int Gallery = 2;
    constexpr int Multimedia = 3;
    constexpr int GoogleEarth = 4;
} // namespace DataPage

// stackedWidgetExport
namespace ExportPage {
    constexpr int Start = 0;
    constexpr int Progress = 1;
    constexpr int Finish = 2;
} // namespace ExportPage

// tabWidgetViewData
namespace ViewDataTab {
    constexpr int RecoveredData = 0;
    constexpr int Sample = 1;
} // namespace ViewDataTab

// tabWidgetPanel: the properties panel
namespace PanelTab {
    constexpr int Properties = 0;
    constexpr int Bookmarks = 1;
    constexpr int AcquisitionDetails = 2;
    constexpr int ExtendedView = 3;
    constexpr int Search = 4;
} // namespace PanelTab

} // namespace FormPages
