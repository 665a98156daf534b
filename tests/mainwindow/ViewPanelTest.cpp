#include "controls/GalleryView.h"
#include "controls/GraphicsItem.h"
#include "controls/GraphicsViewWidget.h"
#include "controls/MainTreeWidget.h"
#include "mainwindow/FormPages.h"
#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/NodeCallbacks.h"
#include "resources/EditionResources.h"
#include "tests/mainwindow/BoxWatch.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/model/CaseFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/widgets/GridSources.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/StyleSheetFile.h"

#include "widgets/PlainTextWrap.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<QString, QString>>;

// The fragments that are an image, bold or coloured.
int FormattedFragments(const QTextDocument& document)
{
    int formatted = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat() || format.fontWeight() == QFont::Bold || format.hasProperty(QTextFormat::ForegroundBrush))
                ++formatted;
        }
    }
    return formatted;
}

Rows TableRows(const QTableWidget& table)
{
    Rows rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        const QTableWidgetItem* name = table.item(row, 0);
        const QTableWidgetItem* value = table.item(row, 1);
        rows.emplace_back(name ? name->text() : QString(), value ? value->text() : QString());
    }
    return rows;
}

QList<QHash<QString, QString>> Properties(const Rows& rows)
{
    QList<QHash<QString, QString>> properties;
    for (const auto& row : rows) {
        QHash<QString, QString> property;
        property.insert(row.first, row.second);
        properties.append(property);
    }
    return properties;
}

// The panel on a small real case; the fake controller answers each panel request with the case, as the program's
// controller does, in the same turn.
class ViewPropertiesTest : public CaseFixture {
protected:
    void SetUp() override
    {
        CaseFixture::SetUp();
        ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
        window_ = std::make_unique<ViewWindow>();
        // As once the device's information is loaded.
        Form().pushButtonViewProperties->setEnabled(true);
        FakeController* controller = &window_->Controller();
        QObject::connect(&View(), &ModelViewController::IView::signalOnShowHidePropertiesAndPanel, controller,
            [this, controller] { emit controller->signalSetupPropertiesAndPanel(openCase_); });
        QObject::connect(&View(), &ModelViewController::IView::signalOnShowProperties, controller,
            [this, controller] { emit controller->signalSetupProperties(openCase_); });
    }
    void TearDown() override
    {
        window_.reset();
        database_.reset();
        RemoveEditionTranslator();
        CaseFixture::TearDown();
    }

    // A case whose root item holds the device's properties.
    uint32_t OpenCaseWithProperties(const std::vector<PluginManager::PropertyData>& properties)
    {
        OpenCaseWithoutRoot();
        const uint32_t rootId = database_->CreateRootNode(QStringLiteral("Phone"))->GetID();
        database_->SetPropertiesItems(static_cast<int>(rootId), properties.data(), static_cast<int>(properties.size()));
        return rootId;
    }
    void OpenCaseWithoutRoot()
    {
        database_ = CreateOpenCase(CasePath());
        openCase_ = database_.get();
        // Values are stored and read through the loader library beside the test, as the program does.
        Loader::Instance()->DeinitializeLoader();
        Loader::Instance()->SetLibraryFolder(QString::fromStdString(Utilities::Common::GetModuleFolder()));
    }

    TestView& View() { return window_->View(); }
    Ui::VelmoraKRClass& Form() { return window_->Form(); }
    bool PanelShown() { return !Form().widgetPropertiesView->isHidden(); }
    QString ButtonText() { return Form().pushButtonViewProperties->text(); }

    std::unique_ptr<Model::DatabaseModel> database_;
    Model::DatabaseModel* openCase_ = nullptr;
    std::unique_ptr<ViewWindow> window_;
};

TEST_F(ViewPropertiesTest, TheDetailsButtonShowsTheRootPropertiesAndHidesThemAgain)
{
    const uint32_t rootId = OpenCaseWithProperties({ { u"Model", u"<b>X100</b>" }, { u"IMEI", u"351234" } });
    Form().tabWidgetPanel->setCurrentWidget(Form().tabBookmarks);
    Form().pushButtonViewProperties->click();
    EXPECT_EQ(TableRows(*Form().tableWidgetPropertiesView), (Rows { { "Model", "<b>X100</b>" }, { "IMEI", "351234" } }));
    EXPECT_EQ(Form().tabWidgetPanel->currentWidget(), Form().tabProperties);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(ButtonText(), "Hide Details");
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), 3);

    Form().pushButtonViewProperties->click();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(ButtonText(), "View Details");

    // Picking the Properties tab reads the case again, with the panel open or not.
    const PluginManager::PropertyData added { u"Battery", u"80%" };
    database_->AddPropertiesItems(static_cast<int>(rootId), &added, 1);
    Form().pushButtonViewProperties->click();
    Form().tabWidgetPanel->setCurrentWidget(Form().tabBookmarks);
    View().slotPropertiesLoaded({});
    Form().tabWidgetPanel->setCurrentWidget(Form().tabProperties);
    EXPECT_EQ(TableRows(*Form().tableWidgetPropertiesView).size(), 3u);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(ButtonText(), "Hide Details");

    // The Properties entry of the View menu asks the controller too.
    Form().pushButtonViewProperties->click();
    View().slotModelOpened(openCase_);
    Form().pushButtonEdit->menu()->actions().at(0)->trigger();
    EXPECT_TRUE(PanelShown());
}

// Picking a picture makes the Properties tab hold that picture's properties; leaving it, the device's again.
TEST_F(ViewPropertiesTest, ThePropertiesTabFollowsThePictureShownFullSize)
{
    const uint32_t rootId = OpenCaseWithProperties({ { u"Model", u"X100" } });
    const auto root = database_->GetRootNode();
    const std::shared_ptr<Model::FolderWrapper> picture = root->CreateFolder(QStringLiteral("IMG_0001.jpg"));
    const PluginManager::PropertyData md5 { u"MD5", u"9e107d9d372bb6826bd81d3542a419d6" };
    database_->SetPropertiesItems(static_cast<int>(picture->GetID()), &md5, 1);
    ASSERT_NE(picture->GetID(), rootId);
    View().slotModelOpened(openCase_);
    window_->Window().show();
    FakeCaseModel& model = window_->Controller().model;
    emit model.signalGraphicsModelsBeginChanging(1);
    emit model.signalGraphicsModelsChanged(0, 1, static_cast<int>(picture->GetID()), QPixmap(16, 16), "IMG_0001.jpg", 6);
    Form().pushButtonViewProperties->click();
    const Rows device { { "Model", "X100" } };
    ASSERT_EQ(TableRows(*Form().tableWidgetPropertiesView), device);

    Controls::GalleryView& gallery = *Form().GraphicsViewWidgetClass->GetView();
    Controls::GraphicsItem& thumbnail = *gallery.GetItem(0);
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    thumbnail.scene()->sendEvent(&thumbnail, &press);
    ASSERT_TRUE(gallery.IsShowingFullSize());
    EXPECT_EQ(TableRows(*Form().tableWidgetPropertiesView), (Rows { { "MD5", "9e107d9d372bb6826bd81d3542a419d6" } }));
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Form().tabWidgetPanel->currentWidget(), Form().tabProperties);

    Form().pushButtonBackToThumbnails->click();
    EXPECT_FALSE(gallery.IsShowingFullSize());
    EXPECT_EQ(TableRows(*Form().tableWidgetPropertiesView), device);
}

TEST_F(ViewPropertiesTest, WithNoCaseNothingHappens)
{
    View().slotPropertiesLoaded(Properties({ { "Model", "X100" } }));
    Form().pushButtonViewProperties->click();
    Form().tabWidgetPanel->setCurrentWidget(Form().tabBookmarks);
    Form().tabWidgetPanel->setCurrentWidget(Form().tabProperties);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(TableRows(*Form().tableWidgetPropertiesView), (Rows { { "Model", "X100" } }));
}

TEST_F(ViewPropertiesTest, ACaseWithoutARootItemOpensThePanelWithAnEmptyTable)
{
    OpenCaseWithoutRoot();
    View().slotPropertiesLoaded(Properties({ { "Model", "X100" } }));
    Form().pushButtonViewProperties->click();
    EXPECT_EQ(Form().tableWidgetPropertiesView->rowCount(), 0);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Form().tabWidgetPanel->currentWidget(), Form().tabProperties);
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), 3);
}

// A case opened from its file names its source as its acquisition named the simulated device: by the name the case's
// root item records; a case without a root item keeps the device's kind. The case that an acquisition creates is not
// read: reading it would attach it on the GUI thread as the acquisition starts.
TEST_F(ViewPropertiesTest, ACaseOpenedFromItsFileNamesItsDeviceAsItsRootRecordsIt)
{
    PluginManager::InternalInfo iPhone;
    iPhone.SetPluginId(37);
    FakeCaseModel& model = window_->Controller().model;
    const struct {
        const char* name;
        QString rootName;
        QString shown;
        bool fromFile = true;
    } cases[] = {
        { "a root named by its scenario", QStringLiteral("Examiner iPhone"), QStringLiteral("Examiner iPhone") },
        { "no root item", QString(), QStringLiteral("iPhone/iPad/iPod Touch") },
        { "a case created for an acquisition", QStringLiteral("Examiner iPhone"), QStringLiteral("iPhone/iPad/iPod Touch"),
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenCaseWithoutRoot();
        if (!c.rootName.isEmpty())
            database_->CreateRootNode(c.rootName);
        // As the case model reports an open; a created case comes without the open's first signal.
        if (c.fromFile)
            emit model.signalModelAboutToOpen();
        emit model.signalInternalInfoLoaded(iPhone);
        emit model.signalModelOpened(openCase_);
        EXPECT_EQ(Form().labelDeviceModel->text(), c.shown);
        database_.reset();
        openCase_ = nullptr;
        QFile::remove(CasePath());
    }
}

TEST_F(ViewPropertiesTest, AValueThatCannotBeDecipheredLeavesTheTableEmptyAndReportsTheCorruptedCase)
{
    const uint32_t rootId = OpenCaseWithProperties({ { u"Model", u"X100 with a longer value" } });
    // Stored ciphertext comes in whole blocks of 16 bytes: a cut one cannot be deciphered.
    Execute(*database_,
        QStringLiteral("UPDATE DATAS SET DATA = SUBSTRING(DATA FROM 1 FOR 17) WHERE ID = "
                       "(SELECT D2_ID FROM PROPERTIES_NAME_VALUE_VIEW WHERE ID_KRITEM = ?)"),
        { rootId });
    View().slotPropertiesLoaded(Properties({ { "Model", "X100" } }));
    BoxWatch watch;
    Form().pushButtonViewProperties->click();
    EXPECT_EQ(Form().tableWidgetPropertiesView->rowCount(), 0);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(watch.boxes, 1);
    EXPECT_EQ(watch.title, "Case Information");
    EXPECT_TRUE(watch.text.startsWith("The case is corrupted")) << watch.text.toStdString();
    EXPECT_TRUE(LogHas("Cannot decrypt data"));
    EXPECT_TRUE(LogHas("<MVC_View::slotViewProperties> The case's properties cannot be deciphered."));
}

TEST_F(ViewPropertiesTest, TheDockFollowsThePanelAndItsCloseButtonHidesIt)
{
    OpenCaseWithProperties({ { u"Model", u"X100" } });
    window_->Window().show();
    Form().pushButtonViewProperties->click();
    ASSERT_TRUE(Form().dockWidget->isVisible());
    Form().dockWidget->close();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(ButtonText(), "View Details");
}

class ViewPanelTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR)); }
    void TearDown() override { RemoveEditionTranslator(); }

    Ui::VelmoraKRClass& Form() { return window.Form(); }
    QTabWidget& Tabs() { return *Form().tabWidgetPanel; }
    int ExtendedTabAt() { return Tabs().indexOf(Form().tabExtendedView); }
    bool PanelShown() { return !Form().widgetPropertiesView->isHidden(); }
    void CellData(const std::u16string& text)
    {
        emit window.Controller().model.signalExtendedViewDataChanged(
            QByteArray(reinterpret_cast<const char*>(text.c_str()), static_cast<int>((text.size() + 1) * sizeof(char16_t))), 1);
    }

    ViewWindow window;
};

TEST_F(ViewPanelTest, EachViewEntryAsksTheControllerWhoseAnswerShowsItsTab)
{
    window.View().slotModelOpened(nullptr);
    const QList<QAction*> entries = Form().pushButtonEdit->menu()->actions();
    const QKeySequence shortcuts[] = { QKeySequence(Qt::CTRL + Qt::Key_P), QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_B),
        QKeySequence(Qt::CTRL + Qt::Key_D), QKeySequence(Qt::CTRL + Qt::Key_E), QKeySequence(Qt::CTRL + Qt::Key_R) };
    ASSERT_EQ(entries.size(), 5);
    window.Controller().ClearCalls();
    for (int index = 0; index < entries.size(); ++index) {
        EXPECT_EQ(entries[index]->shortcut(), shortcuts[index]);
        entries[index]->trigger();
    }
    EXPECT_EQ(window.Controller().Calls(),
        (QStringList { "controller slotShowProperties", "controller slotShowBookmarks", "controller slotShowAcquisitionDetails",
            "controller slotShowExtendedView", "controller slotShowSearchResult" }));

    FakeController& controller = window.Controller();
    const struct {
        std::function<void()> answer;
        QWidget* tab;
    } answers[] = {
        { [&] { emit controller.signalSetupBookmarks(nullptr); }, Form().tabBookmarks },
        { [&] { emit controller.signalSetupAcquisitionDetails(nullptr); }, Form().tabAcquisitionDetails },
        { [&] { emit controller.signalSetupSearchResult(nullptr); }, Form().tabSearch },
        { [&] { emit controller.signalSetupExtendedView(nullptr); }, Form().tabExtendedView },
    };
    for (const auto& answer : answers) {
        Form().widgetPropertiesView->hide();
        Form().stackedMainPage->setCurrentIndex(0);
        answer.answer();
        EXPECT_EQ(Tabs().currentWidget(), answer.tab) << answer.tab->objectName().toStdString();
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(Form().stackedMainPage->currentIndex(), 3);
    }
    EXPECT_EQ(ExtendedTabAt(), 3);
    EXPECT_EQ(Tabs().tabText(3), "Extended View");
    EXPECT_FALSE(Tabs().tabIcon(3).isNull());
}

TEST_F(ViewPanelTest, CellDataPutsOneExtendedViewTabAtItsPlace)
{
    CellData(u"first");
    CellData(u"second");
    EXPECT_EQ(ExtendedTabAt(), 3);
    EXPECT_EQ(Tabs().count(), 5);
    EXPECT_EQ(Tabs().currentWidget(), Form().tabExtendedView);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Form().textExtendedBrowser->toPlainText(), "second");
    // The text ends at its terminating zero.
    CellData(std::u16string(u"one") + u'\0' + u"two");
    EXPECT_EQ(Form().textExtendedBrowser->toPlainText(), "one");
}

// A long note is read without scrolling sideways: its lines break at the browser's width.
TEST_F(ViewPanelTest, ALongNoteWrapsAtTheExtendedViewsWidth)
{
    window.Window().resize(1200, 800);
    window.Window().show();
    Form().stackedMainPage->setCurrentIndex(FormPages::MainPage::ViewData);
    std::u16string note;
    for (int word = 0; word < 300; ++word)
        note += u"evidence ";
    CellData(note);
    QTextBrowser& browser = *Form().textExtendedBrowser;
    ASSERT_TRUE(browser.isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(browser.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(browser.document()->size().height(), 3 * browser.fontMetrics().lineSpacing());
}

// A text holding a run of letters longer than a line can break at words (the case's data, cut to the bound the view
// is given) is wrapped anywhere: the browser would search the run again for every line it fills, minutes for a run of
// a million letters. The next ordinary note wraps at words again.
TEST_F(ViewPanelTest, ARunTooLongToBreakAtWordsWrapsAnywhere)
{
    struct Case {
        const char* what;
        std::u16string text;
        QTextOption::WrapMode wrap;
    };
    // A run between two places to break counts the space after its word.
    const std::u16string longestAtWords(PlainTextWrap::LongestRunWrappedAtWords - 1, u'x');
    const Case cases[] = {
        { "a run one letter too long", u"see " + longestAtWords + u"x here", QTextOption::WrapAnywhere },
        { "words", u"evidence of the case", QTextOption::WrapAtWordBoundaryOrAnywhere },
        { "a run of 65,536 letters", std::u16string(1 << 16, u'x'), QTextOption::WrapAnywhere },
        { "the longest run wrapped at words", u"see " + longestAtWords + u" here", QTextOption::WrapAtWordBoundaryOrAnywhere },
        { "ideographs, each a place to break", std::u16string(5000, u'\u4e2d'), QTextOption::WrapAtWordBoundaryOrAnywhere },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        CellData(test.text);
        EXPECT_EQ(Form().textExtendedBrowser->wordWrapMode(), test.wrap);
        EXPECT_EQ(Form().textExtendedBrowser->toPlainText().size(), static_cast<int>(test.text.size()));
    }
}

// A click on a cell without text (a name, a number) keeps the details panel open on the tab the examiner reads: the
// extended view in view stays, empty, with its word; out of view it goes.
TEST_F(ViewPanelTest, EmptyCellDataKeepsThePanelOnTheTabInView)
{
    window.View().slotModelOpened(nullptr);
    const struct {
        const char* name;
        // The tab current before the empty data, by its page.
        std::function<QWidget*(Ui::VelmoraKRClass&)> current;
        int extendedTabAt;
    } cases[] = {
        { "the extended view current", [](Ui::VelmoraKRClass& form) { return form.tabExtendedView; }, 3 },
        { "the bookmarks current", [](Ui::VelmoraKRClass& form) { return form.tabBookmarks; }, -1 },
        // The search tab moves into the removed tab's position.
        { "the search current", [](Ui::VelmoraKRClass& form) { return form.tabSearch; }, -1 },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CellData(u"text");
        QWidget* current = test.current(Form());
        Tabs().setCurrentWidget(current);
        emit window.Controller().model.signalExtendedViewDataChanged(QByteArray(), 0);
        EXPECT_EQ(ExtendedTabAt(), test.extendedTabAt);
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(Tabs().currentWidget(), current);
        EXPECT_TRUE(Form().textExtendedBrowser->toPlainText().isEmpty());
        EXPECT_EQ(Form().textExtendedBrowser->placeholderText(), "Click a \"Data >>\" cell to see its whole text here.");
    }
    // Without the tab, empty data changes nothing more.
    Form().widgetPropertiesView->show();
    emit window.Controller().model.signalExtendedViewDataChanged(QByteArray(), 0);
    EXPECT_TRUE(PanelShown());
}

// A cell's text and a stored file's bytes belong to the cell last clicked: another category, grid, cell or picture
// leaves the extended view empty with a word that says what fills it, and closes the recovered-data viewer.
TEST_F(ViewPanelTest, AnotherCategoryGridCellOrPictureEmptiesTheExtendedViewAndTheViewer)
{
    FakeCaseModel& model = window.Controller().model;
    const auto grid = [](const char* name) {
        auto source = std::make_unique<InMemoryGridSource>(
            QStringList { "Sent", "Text" }, std::vector<QStringList> { { "03/01/2024 08:00:00", "Hello" }, { "x", "y" } });
        return ModelViewController::GridModel(name, new CustomTableWidget(nullptr, std::move(source)), 1);
    };
    const QVector<ModelViewController::GridModel> grids { grid("Inbox"), grid("Sent") };
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        { "another category", [&] { emit Form().mainTree->signalItemSelected(1); } },
        { "the category's grids", [&] { emit model.signalGridModelsChanged(grids); } },
        { "another grid tab", [&] { Form().tabWidgetViewData->setCurrentIndex(1 - Form().tabWidgetViewData->currentIndex()); } },
        { "another cell",
            [&] {
                auto* table = static_cast<CustomTableWidget*>(grids[0].table.get());
                table->setCurrentCell(table->currentIndex().row() == 1 ? 0 : 1, 1);
            } },
        { "a picture picked", [&] { emit Form().GraphicsViewWidgetClass->signalChangeToolbarButton(true); } },
    };
    window.View().slotModelOpened(nullptr);
    emit model.signalGridModelsChanged(grids);
    EXPECT_EQ(Form().textExtendedBrowser->placeholderText(), "Click a \"Data >>\" cell to see its whole text here.");
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        CellData(u"A contact's note");
        emit model.signalSendBinaryStreamForRecoveryViewer(QByteArray("stored file"));
        ASSERT_FALSE(Form().widgetRecoveredDataViewer->isHidden());
        change.change();
        EXPECT_EQ(Form().textExtendedBrowser->toPlainText(), QString());
        EXPECT_EQ(ExtendedTabAt(), 3) << "the tab stays with its word";
        EXPECT_TRUE(Form().widgetRecoveredDataViewer->isHidden());
        EXPECT_EQ(Form().textEditMainRecoveredDataViewer->toPlainText(), QString());
    }
}

// A category without data, as a cancelled PIN leaves it, says so; an opened case asks for a category.
TEST_F(ViewPanelTest, TheEmptyDataPageSaysWhyItIsEmpty)
{
    const auto* note = Form().pageEmpty_2->findChild<QLabel*>("labelEmptyDataNote");
    ASSERT_NE(note, nullptr);
    window.View().slotModelOpened(nullptr);
    EXPECT_EQ(Form().stackedWidgetData->currentIndex(), 0);
    EXPECT_EQ(note->text(), "Pick a category of the evidence tree to see its data.");
    emit window.Controller().model.signalGridModelsChanged({});
    EXPECT_EQ(Form().stackedWidgetData->currentIndex(), 0);
    EXPECT_EQ(note->text(), "This category holds no data.");
}

TEST_F(ViewPanelTest, MarkupInCellDataIsShownAsTextAndLoadsNoFile)
{
    TempFolder folder;
    const QString picture = folder.File(QStringLiteral("evidence.png"));
    ASSERT_TRUE(QPixmap(4, 4).save(picture));
    const QString text = QStringLiteral("<b>A</b><font color=white>B</font><img src=\"file://%1\">").arg(picture);
    CellData(text.toStdU16String());
    QTextBrowser* browser = Form().textExtendedBrowser;
    EXPECT_EQ(browser->toPlainText(), text);
    // Rendered markup would give bold or coloured text and an image, which the browser loads from the file.
    EXPECT_EQ(FormattedFragments(*browser->document()), 0);
}

// Under the edition's dark application sheet, whose texts are light, the white browser's text is still dark.
TEST_F(ViewPanelTest, CellDataIsDarkTextOnTheWhiteBrowser)
{
    const auto sheet = LoadStyleSheetFile(Resources::StyleSheetPath(Resources::EditionVKR));
    ASSERT_TRUE(sheet.has_value());
    qApp->setStyleSheet(*sheet);
    CellData(u"\u2588\u2588\u2588\u2588 WWWW");
    QTextBrowser& browser = *Form().textExtendedBrowser;
    browser.resize(300, 100);
    const QImage picture = browser.viewport()->grab().toImage();
    qApp->setStyleSheet(QString());
    int darkest = 255;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    EXPECT_EQ(picture.pixelColor(picture.width() - 5, picture.height() - 5), QColor(Qt::white));
    EXPECT_LT(darkest, 80);
}

TEST(ViewCaseIsEmptyTest, TheAcquisitionsReportReachesTheEditionHook)
{
    struct EmptyCaseView : TestView {
        using TestView::TestView;
        void OnCaseIsEmpty() override { ++calls; }
        int calls = 0;
    };
    EmptyCaseView* view = nullptr;
    ViewWindow window(0, [&view](Ui::VelmoraKRClass* form, VelmoraKR* mainWindow) {
        auto made = std::make_shared<EmptyCaseView>(form, mainWindow, 0);
        view = made.get();
        return made;
    });
    emit window.Controller().acquisition.signalCaseIsEmpty();
    EXPECT_EQ(view->calls, 1);
}

} // namespace
