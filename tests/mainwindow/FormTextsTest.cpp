/*
 * Checks the texts the main window shows against tables of expected strings. Two tests build a
 * window with an empty edition table, one after installing each edition's translator and one
 * without installing any, then read widget properties by object name and compare them; both also
 * check the panel's tab titles. The third builds no window: it parses the form's XML and compares
 * its translatable strings with a fixed list.
 */
#include "mainwindow/VelmoraKR.h"
#include "resources/EditionResources.h"
#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTabWidget>
#include <QXmlStreamReader>

#include <string>
#include <vector>

namespace {

// One text of the window: a widget (the window itself by its name), a property and the text of each edition;
// a null edition text means the base edition's.
struct FormText {
    const char* widget;
    const char* property;
    // Must be set in every row, since the other editions fall back on it. An empty string is not
    // null, so "" is a real expectation and causes no fallback.
    const char* vkr;
    const char* qfp = nullptr;
    // The fields are filled by position, so a row that differs only in a later edition has to
    // write nullptr for those before it, as the labelOpenCase rows do here to reach tk.
    const char* krbox = nullptr;
    const char* tk = nullptr;
};

const char Loading[] = "Loading (0 item of 0)...";

// Row order is free, because each widget is looked up by name.
const FormText FormTexts[] = {
    { "VelmoraKRClass", "windowTitle", "Halvorn Velmora Korvath", "Halvorn Quenfel Vazud", "Halvorn KR Box", "Halvorn Talvik" },
    { "page_About_ProductName", "text", "Halvorn Velmora Korvath", "Halvorn Quenfel Vazud", "Halvorn KR Box", "Halvorn Talvik" },
    { "page_Welcome_ProductName", "text", "Welcome to Velmora Korvath", "Welcome to Quenfel Vazud", "Welcome to KR Box",
        "Welcome to Talvik" },
    { "labelLoadingImages", "text", Loading },
    { "labelLoadingRecoveryData", "text", Loading },
    { "labelLoadingImagesMultimedia", "text", Loading },
    { "labelLogsOptionFolderText", "text", "not implemented", "Workspace", "not implemented", "Workspace" },
    { "labelStartAcquisition_Quenfel", "text", "Start Acquisition" },
    { "labelStartAcquisition", "text", "Start Acquisition" },
    { "labelStartAcquisition_2", "text", "Start Acquisition" },
    { "labelOpenCase", "text", "Open Case", "Open Workspace", nullptr, "Open Workspace" },
    { "labelOpenCase_2", "text", "Open Case", "Open Workspace", nullptr, "Open Workspace" },
    { "labelOpenCase_3", "text", "Open Case", "Open Workspace", nullptr, "Open Workspace" },
    { "pushButtonOpenCase", "toolTip", "Open the previously created case", "Open the previously created Workspace" },
    { "pushButtonOpenCase_VKR_page", "toolTip", "Open a previously created case", nullptr, nullptr,
        "Open a previously created workspace" },
    { "pushButtonOpenCase_VKR_page_Small", "toolTip", "Open a previously created case", nullptr, nullptr,
        "Open a previously created workspace" },
    { "pushButtonStartAcquisition_VKRBOX", "toolTip", "Acquire data from device" },
    { "pushButtonEdit", "text", "View" },
    { "lineEditSearch", "text", "Search Text" },
    { "pushButtonCloseAcqusitionWidget", "text", "Hide" },
    { "labeAcquiredDetailsAction", "text", "Action:" },
    { "checkBoxPluginLogs", "text", "Plug-in Logs" },
    { "dockWidgetAcquisition", "windowTitle", "Data Acquisition" },
    { "tabProperties", "windowTitle", "Properties" },
    { "tabSearch", "windowTitle", "Search Results" },
    // What the form's own retranslateUi leaves.
    { "pushButtonPrevPage", "text", "< Prev" },
    { "pushButtonNextPage", "text", "Next >" },
    { "groupBox_About", "title", "" },
    { "groupBoxWhatIsNew", "title", "" },
    { "dockWidget", "windowTitle", "" },
    { "labelAcquiredDetailsAdviceData", "toolTip", "" },
    { "logsPathField", "text", "" },
    { "stackedMainPage", "styleSheet", "" },
};

// The index is the tab's position, so the order matters. These titles are the same for all
// editions.
const char* PanelTabTitles[] = { "Properties", "Bookmarks", "Acquisition Details", "Extended View", "Search Results" };

QString Read(const VelmoraKR& window, const char* widget, const char* property)
{
    // findChild searches descendants only, so the window's own name needs its own branch.
    const QObject* object = window.objectName() == QLatin1String(widget) ? static_cast<const QObject*>(&window)
                                                                         : window.findChild<QWidget*>(QLatin1String(widget));
    // Without this failure a missing widget would pass in the rows that expect "", because the
    // null string returned below compares equal to an empty one. ASSERT macros can't be used here,
    // as they need a function returning void.
    if (!object) {
        ADD_FAILURE() << "no widget " << widget;
        return {};
    }
    return object->property(property).toString();
}

void ExpectFixedPanelTabTitles(const VelmoraKR& window)
{
    const auto* panel = window.findChild<QTabWidget*>(QStringLiteral("tabWidgetPanel"));
    ASSERT_NE(panel, nullptr);
    // Stops before the loop if the counts differ, which keeps the index inside PanelTabTitles. A
    // fatal failure leaves only this helper; the calling test goes on.
    ASSERT_EQ(panel->count(), static_cast<int>(std::size(PanelTabTitles)));
    for (int tab = 0; tab < panel->count(); ++tab)
        EXPECT_EQ(panel->tabText(tab), QLatin1String(PanelTabTitles[tab]));
}

TEST(FormTextsTest, EveryEditionShowsItsOwnTexts)
{
    for (const auto& edition : Resources::Editions()) {
        SCOPED_TRACE(edition.translationFile);
        // Has to come before the window is built, so that its texts are looked up in this
        // edition's translation. A failure here ends the whole test, leaving the later editions
        // unchecked.
        ASSERT_TRUE(InstallEditionTranslator(edition));
        // The form alone: an empty edition table makes no view and no controller.
        const VelmoraKR window(edition.code, nullptr, Qt::WindowFlags(), EditionTable());
        for (const FormText& row : FormTexts) {
            // Indexed by the edition's code, so the order must follow the codes 0 to 3. For
            // labelOpenCase, code 2 finds null and expects "Open Case", while code 3 expects "Open
            // Workspace".
            const char* byEdition[] = { row.vkr, row.qfp, row.krbox, row.tk };
            const char* expected = byEdition[edition.code] ? byEdition[edition.code] : row.vkr;
            EXPECT_EQ(Read(window, row.widget, row.property), QString::fromUtf8(expected)) << row.widget << "." << row.property;
        }
        EXPECT_TRUE(Read(window, "labelWebSite", "text").contains(QLatin1String("example.com")));
        ExpectFixedPanelTabTitles(window);
    }
}

// Without a translation file every key shows itself; the panel's tabs keep their fixed titles all the same.
TEST(FormTextsTest, AKeyMissingFromTheFileShowsAsTheKey)
{
    const VelmoraKR window(0, nullptr, Qt::WindowFlags(), EditionTable());
    // Reuses the row type with the expected key in vkr; the other edition fields stay null and are
    // not read. A key need not match its widget's name: labelOpenCase_3 shows
    // VelmoraKR.labelOpenCase.
    const FormText keys[] = {
        { "VelmoraKRClass", "windowTitle", "VelmoraKR.Title" },
        { "labelOpenCase_3", "text", "VelmoraKR.labelOpenCase" },
        { "pushButtonSaveCase", "toolTip", "VelmoraKR.pushButtonSaveCase.ToolTip" },
        { "tabBookmarks", "windowTitle", "VelmoraKR.tabBookmarks.Title" },
        // The key holds no place-holder, so nothing is replaced in it.
        { "labelLoadingImages", "text", "VelmoraKR.labelLoadingImagesFormat" },
        { "labelLogsOptionFolderText", "text", "Application.Options.DefaultFolderForCases" },
        { "pushButtonNextPage", "text", "Next >" },
    };
    for (const FormText& row : keys)
        EXPECT_EQ(Read(window, row.widget, row.property), QString::fromUtf8(row.vkr)) << row.widget;
    ExpectFixedPanelTabTitles(window);
}

// The form's own retranslateUi sets exactly these, in this order; every other text of the form is fixed.
TEST(FormTextsTest, OnlyTheFormsOwnListIsTranslatable)
{
    QFile file(QStringLiteral(VKR_MAINWINDOW_FORM));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<std::string> translatable;
    // Stack of the widget elements now open. Widgets nest in the form, so the last entry is the
    // one that owns the string being read.
    std::vector<QString> widgets;
    // Name of the latest property or attribute element, kept because its string element comes as a
    // later token.
    QString property;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("widget"))
            widgets.push_back(xml.attributes().value(QLatin1String("name")).toString());
        else if (xml.isEndElement() && xml.name() == QLatin1String("widget"))
            widgets.pop_back();
        else if (xml.isStartElement() && (xml.name() == QLatin1String("property") || xml.name() == QLatin1String("attribute")))
            property = xml.attributes().value(QLatin1String("name")).toString();
        else if (xml.isStartElement() && xml.name() == QLatin1String("string")
            && xml.attributes().value(QLatin1String("notr")) != QLatin1String("true"))
            translatable.push_back((widgets.back() + "." + property + "=" + xml.readElementText()).toStdString());
    }
    // atEnd() is also true after a parse error, so without this check a broken form would look
    // like one with fewer strings.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Each entry is widget.property=text, so an empty text ends at the equals sign. Comparing
    // whole vectors makes an added, missing or moved string fail.
    const std::vector<std::string> expected = { "stackedMainPage.styleSheet=", "groupBoxWhatIsNew.title=",
        "labelStartAcquisition_Quenfel.toolTip=", "widgetMultimediaStatus_2.styleSheet=", "pushButtonPrevPage.text=< Prev",
        "pushButtonNextPage.text=Next >", "widgetMultimediaStatus.styleSheet=", "dockWidget.windowTitle=",
        "labelAcquiredDetailsAdviceData.toolTip=", "logsPathField.text=", "groupBox_About.title=", "groupBox_Export.title=" };
    EXPECT_EQ(translatable, expected);
}

} // namespace
