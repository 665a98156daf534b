/*
 * Feeds the main window's data pages with the signals a case model sends and checks what the
 * galleries, labels, tabs, tree, byte viewer and map page make of them. The first fixture owns a
 * window whose fake model the tests emit from; requests going the other way are read from the
 * controller's list of calls. The second fixture builds on it for the viewer that decodes
 * recovered bytes, where the chosen encoding has to be set before the bytes arrive. The map tests
 * use no fixture, because the map backend must be installed before the window is built.
 */
#include "controls/GalleryView.h"
#include "controls/GraphicsItem.h"
#include "controls/GraphicsViewWidget.h"
#include "controls/MainTreeView.h"
#include "controls/MainTreeWidget.h"
#include "resources/EditionResources.h"
#include "tests/mainwindow/ViewWindow.h"
#include "tests/support/FakeMapBackend.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/widgets/GridSources.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/GoogleMapsView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace {

using Controls::GraphicsItem;

// One colour all over, so a single pixel is enough for IsRed to recognise the picture.
QPixmap Red()
{
    QPixmap thumbnail(240, 180);
    thumbnail.fill(Qt::red);
    return thumbnail;
}

bool IsRed(const GraphicsItem& item)
{
    // Looks at the pixel in the middle, which stays red if the item scales the picture or draws
    // something along its edge.
    const QImage image = item.pixmap().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2) == QColor(Qt::red);
}

ModelViewController::GridModel Grid(const char* name)
{
    auto source = std::make_unique<InMemoryGridSource>(QStringList { "Name" }, std::vector<QStringList> {});
    return ModelViewController::GridModel(name, new CustomTableWidget(nullptr, std::move(source)), 1);
}

// Whether a left click on the thumbnail asks the gallery to show the item.
bool OpensOnClick(GraphicsItem& item)
{
    int shown = 0;
    QObject::connect(&item, &GraphicsItem::showItem, [&shown] { ++shown; });
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setButton(Qt::LeftButton);
    // The event goes straight to the item, so no view, position or shown window is needed, but the
    // item must already be in a scene.
    item.scene()->sendEvent(&item, &press);
    // Exactly one signal counts; an item that asked twice for one click would fail as well.
    return shown == 1;
}

// The window is a member and thus built before SetUp installs the translator. It also outlives
// TearDown, as gtest destroys the fixture only afterwards.
class ViewGalleryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR)); }
    void TearDown() override { RemoveEditionTranslator(); }

    Ui::VelmoraKRClass& Form() { return window->Form(); }
    FakeCaseModel& Model() { return window->Controller().model; }
    int DataPage() { return Form().stackedWidgetData->currentIndex(); }
    Controls::GalleryView& Gallery(GraphicsViewWidget* widget) { return *widget->GetView(); }
    // Adds the items from first up to but not including last. The count is the total the model
    // reports and not the number added: 99, 100, 250 adds one picture, the hundredth of 250. The
    // ids are the index plus one.
    void AddPictures(int first, int last, int count)
    {
        for (int index = first; index < last; ++index)
            emit Model().signalGraphicsModelsChanged(index, count, index + 1, Red(), QStringLiteral("picture"), 6);
    }

    std::unique_ptr<ViewWindow> window = std::make_unique<ViewWindow>();
};

// Follows the picture label through a load and then through finished pages, which hold 100 items
// each.
TEST_F(ViewGalleryTest, PictureStatusTextsFollowTheItemsAndThePages)
{
    emit Model().signalGraphicsModelsBeginChanging(0);
    EXPECT_EQ(DataPage(), 2);
    EXPECT_EQ(Form().labelLoadingImages->text(), "No items to view");
    Form().labelLoadingImages->setText("kept");
    // With items to come the label is left alone at this point, unlike the start with 0 above; the
    // text changes with the first picture.
    emit Model().signalGraphicsModelsBeginChanging(250);
    EXPECT_EQ(Form().labelLoadingImages->text(), "kept");

    // Index 99 is item 100, the last of page 1; index 100 is item 101 and opens page 2.
    AddPictures(99, 100, 250);
    EXPECT_EQ(Form().labelLoadingImages->text(), "Page 1: Loading item 100 of 250");
    AddPictures(100, 101, 250);
    EXPECT_EQ(Form().labelLoadingImages->text(), "Page 2: Loading item 101 of 250");
    emit Model().signalGraphicsModelsEndChanging();
    // The end counts what lies in the gallery, two pictures here, and not the 250 announced.
    EXPECT_EQ(Form().labelLoadingImages->text(), "2 Items");

    // The index is the number of the last item on the page. For 200 of 250 that is page 2, from
    // 101 to 200, with pages on both sides; for 250 it is page 3, which starts at 201 and has no
    // next. A count of exactly 100 must not offer a second page.
    const struct {
        int index;
        int count;
        bool prev;
        bool next;
        const char* text;
    } pages[] = {
        { 100, 250, false, true, "Page 1: Items 1 - 100 of 250" },
        { 200, 250, true, true, "Page 2: Items 101 - 200 of 250" },
        { 250, 250, true, false, "Page 3: Items 201 - 250 of 250" },
        { 40, 40, false, false, "Page 1: Items 1 - 40 of 40" },
        { 100, 100, false, false, "Page 1: Items 1 - 100 of 100" },
        { 150, 150, true, false, "Page 2: Items 101 - 150 of 150" },
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.text);
        emit Model().signalGraphicViewPageLoaded(page.index, page.count);
        EXPECT_EQ(Form().pushButtonPrevPage->isEnabled(), page.prev);
        EXPECT_EQ(Form().pushButtonNextPage->isEnabled(), page.next);
        EXPECT_EQ(Form().labelLoadingImages->text(), page.text);
    }
}

TEST_F(ViewGalleryTest, PagingClearsTheGalleryAndTurnsThePagingOffUntilTheNextPage)
{
    for (QPushButton* button : { Form().pushButtonNextPage, Form().pushButtonPrevPage }) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Filled again in each round, since the click before has emptied the gallery.
        AddPictures(100, 110, 250);
        // Page 2 of 3 enables both buttons; on a first or last page one of them would be disabled
        // and its click ignored.
        emit Model().signalGraphicViewPageLoaded(200, 250);
        window->Controller().ClearCalls();
        button->click();
        EXPECT_EQ(Gallery(Form().GraphicsViewWidgetClass).GetItemCount(), 0);
        EXPECT_FALSE(Form().pushButtonPrevPage->isEnabled());
        EXPECT_FALSE(Form().pushButtonNextPage->isEnabled());
        EXPECT_EQ(window->Controller().Calls(),
            QStringList { button == Form().pushButtonNextPage ? "model signalLoadNextPage" : "model signalLoadPrevPage" });
    }
}

TEST_F(ViewGalleryTest, MultimediaShowsItsLoadAndMusicAsTheMusicPicture)
{
    emit Model().signalMultimediaModelsBeginChanging(25);
    EXPECT_EQ(DataPage(), 3);
    EXPECT_EQ(Form().labelLoadingImagesMultimedia->text(), "Loading... (Item  0  of 25)");
    // Type 7 has its thumbnail replaced but still opens, type 25 keeps it and opens, and type 3
    // keeps it but does not answer a click.
    const struct {
        int nodeType;
        bool redThumbnail;
        bool opensOnClick;
    } kinds[] = { { 7, false, true }, { 25, true, true }, { 3, true, false } };
    int index = 0;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.nodeType);
        emit Model().signalMultimediaModelsChanged(index, 25, 40 + index, Red(), QStringLiteral("file"), kind.nodeType);
        // Items lie in the gallery in the order they arrive, so the index sent also finds the
        // item; it is raised only after this use.
        GraphicsItem& item = *Gallery(Form().MultimediaViewWidgetClass).GetItem(index++);
        EXPECT_EQ(IsRed(item), kind.redThumbnail);
        EXPECT_EQ(OpensOnClick(item), kind.opensOnClick);
    }
    EXPECT_EQ(Form().labelLoadingImagesMultimedia->text(), "Loading... (Item 3 of 25)");
    // Index 24 is the last of 25, so the label changes to the total although only four items were
    // sent. The end signal then corrects it to the four that are there.
    emit Model().signalMultimediaModelsChanged(24, 25, 64, Red(), QStringLiteral("file"), 3);
    EXPECT_EQ(Form().labelLoadingImagesMultimedia->text(), "25 Items");
    emit Model().signalMultimediaModelsEndChanging();
    EXPECT_EQ(Form().labelLoadingImagesMultimedia->text(), "4 Items");

    // Pictures and recovered data always open on a click.
    AddPictures(0, 1, 1);
    EXPECT_TRUE(OpensOnClick(*Gallery(Form().GraphicsViewWidgetClass).GetItem(0)));
    emit Model().signalRecoveredDataModelsChanged(0, 1, 9, Red(), QStringLiteral("file"), 20);
    EXPECT_TRUE(OpensOnClick(*Gallery(Form().RecoveryDataViewWidgetClass).GetItem(0)));
}

TEST_F(ViewGalleryTest, TheRecoveredDataTabComesAndGoesWithItsCount)
{
    QTabWidget& tabs = *Form().tabWidgetViewData;
    // Two grids take the tabs 0 and 1, so the recovered data tab is expected at 2.
    emit Model().signalGridModelsChanged({ Grid("Files"), Grid("Folders") });
    emit Model().signalRecoveredDataModelsBeginChanging(5);
    EXPECT_EQ(tabs.indexOf(Form().TabRecoveredData), 2);
    EXPECT_EQ(tabs.tabText(2), "Recovered Data");
    EXPECT_EQ(DataPage(), 1);
    EXPECT_EQ(Form().labelLoadingRecoveryData->text(), "Loading... (Item  0  of 5)");
    emit Model().signalRecoveredDataModelsBeginChanging(5);
    // Announcing the load twice must not add the tab twice: two grids and one recovered data tab.
    EXPECT_EQ(tabs.count(), 3);
    emit Model().signalRecoveredDataModelsChanged(1, 5, 9, Red(), QStringLiteral("file"), 20);
    EXPECT_EQ(Form().labelLoadingRecoveryData->text(), "Loading... (Item 2 of 5)");
    emit Model().signalRecoveryModelsEndChanging();
    EXPECT_EQ(Form().labelLoadingRecoveryData->text(), "1 Items");
    emit Model().signalRecoveredDataModelsBeginChanging(0);
    // indexOf gives -1 for a widget that is in no tab; only the two grids remain.
    EXPECT_EQ(tabs.indexOf(Form().TabRecoveredData), -1);
    EXPECT_EQ(tabs.count(), 2);
}

TEST_F(ViewGalleryTest, JumpsHighlightTheKindSelectTheItemAndShowItsPage)
{
    // Puts the three entries into the tree that the jumps select by position; without them at()
    // below would be out of range.
    emit Model().signalContentFeatureFound(0x10 | 0x20 | 0x80);
    AddPictures(0, 3, 3);
    for (int index = 0; index < 3; ++index) {
        emit Model().signalMultimediaModelsChanged(index, 3, index, Red(), QStringLiteral("file"), 25);
        emit Model().signalRecoveredDataModelsChanged(index, 3, index, Red(), QStringLiteral("file"), 20);
    }
    MainTreeWidget& tree = *Form().mainTree;
    // In each signal the first number is the entry in the tree and the second the item in the
    // gallery, which is why the first equals treeIndex and the second is 2 throughout.
    const struct {
        std::function<void()> jump;
        GraphicsViewWidget* gallery;
        int page;
        int treeIndex;
    } jumps[] = {
        { [&] { emit Model().signalCurrentGraphicsChanged(0, 2); }, Form().GraphicsViewWidgetClass, 2, 0 },
        { [&] { emit Model().signalCurrentMultimediaChanged(1, 2); }, Form().MultimediaViewWidgetClass, 3, 1 },
        { [&] { emit Model().signalCurrentRecoveredDataChanged(2, 2); }, Form().RecoveryDataViewWidgetClass, 1, 2 },
    };
    for (const auto& jump : jumps) {
        SCOPED_TRACE(jump.page);
        // Moved away to page 0 first, so that the page found afterwards is the work of the jump.
        Form().stackedWidgetData->setCurrentIndex(0);
        jump.jump();
        EXPECT_EQ(DataPage(), jump.page);
        EXPECT_EQ(tree.View()->SelectedItem(), tree.View()->Entries().at(jump.treeIndex)->item);
        EXPECT_EQ(Gallery(jump.gallery).GetHoveredItem(), Gallery(jump.gallery).GetItem(2));
    }
    // Out of range: nothing breaks, the page still shows.
    emit Model().signalCurrentGraphicsChanged(9, 7);
    EXPECT_EQ(DataPage(), 2);

    // A recovered item leaves the current grid tab alone.
    emit Model().signalGridModelsChanged({ Grid("Files"), Grid("Folders") });
    emit Model().signalRecoveredDataModelsBeginChanging(3);
    // Tab 1 is a grid, while recovered data would be tab 2; a jump that switched tabs would be
    // seen here.
    Form().tabWidgetViewData->setCurrentIndex(1);
    emit Model().signalCurrentRecoveredDataChanged(2, 0);
    EXPECT_EQ(Form().tabWidgetViewData->currentIndex(), 1);
}

// The signals are sent from the gallery widgets themselves, with a different number each, so a
// crossed connection would show in the list. Recovered data has a request of its own.
TEST_F(ViewGalleryTest, TheGalleriesOpenWithRequestsReachTheModel)
{
    window->Controller().ClearCalls();
    emit Form().GraphicsViewWidgetClass->signalOpenFileWith(5);
    emit Form().MultimediaViewWidgetClass->signalOpenFileWith(6);
    emit Form().RecoveryDataViewWidgetClass->signalOpenFileWithRecoveryDataViewer(7);
    EXPECT_EQ(window->Controller().Calls(),
        (QStringList { "model slotOpenFileWith 5", "model slotOpenFileWith 6", "model slotOpenFileWithRecoveryDataViewer 7" }));
}

class ViewRecoveredDataViewerTest : public ViewGalleryTest {
protected:
    QString Shown() { return Form().textEditMainRecoveredDataViewer->toPlainText(); }
    // Asks isHidden because the window is never shown in these tests, and isVisible would be false
    // whatever the viewer does.
    bool ViewerShown() { return !Form().widgetRecoveredDataViewer->isHidden(); }
    // A failed ASSERT leaves only this method, so the test goes on with the old encoding and the
    // message names the one that was not found.
    void Choose(const QString& encoding)
    {
        QComboBox* box = Form().comboBoxMainRecoveredDataViewerEncodings;
        const int index = box->findText(encoding);
        ASSERT_NE(index, -1) << encoding.toStdString();
        box->setCurrentIndex(index);
    }
};

TEST_F(ViewRecoveredDataViewerTest, BytesAreDecodedInTheChosenEncodingWithControlCharactersMasked)
{
    // Lengths are given where the bytes contain zeros, since QByteArray would otherwise stop at
    // the first one. Masking comes after decoding: the zero bytes in A 0 B 0 become dots as ASCII,
    // but belong to the letters as UTF-16 with the low byte first. In the UTF-8 case two bytes
    // make one letter and the byte 1 becomes a dot.
    const struct {
        const char* encoding;
        QByteArray bytes;
        QString text;
    } cases[] = {
        { "ASCII", QByteArray("A\nB"), "A.B" },
        { "ASCII", QByteArray("A\0B\0", 4), "A.B." },
        { "UTF-16", QByteArray("A\0B\0", 4), "AB" },
        { "UTF-16", QByteArray("A\0\n\0B\0", 6), "A.B" },
        { "UTF-32", QByteArray("A\0\0\0\t\0\0\0", 8), "A." },
        { "UTF-8", QByteArray("\xC3\xA9\x01", 3), QString::fromUtf8("\xC3\xA9.") },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(test.encoding) + " " + test.text.toStdString());
        // Chosen before the bytes are sent, because they are decoded in the encoding set when they
        // arrive.
        Choose(test.encoding);
        Form().stackedMainPage->setCurrentIndex(0);
        emit Model().signalSendBinaryStreamForRecoveryViewer(test.bytes);
        EXPECT_EQ(Shown(), test.text);
        EXPECT_TRUE(ViewerShown());
        EXPECT_EQ(Form().stackedMainPage->currentIndex(), 3);
    }
}

// Changing the encoding makes the view ask the model for the bytes again, and the answer comes by
// a signal of its own. That signal renews the text only, while the first one also brings up the
// page.
TEST_F(ViewRecoveredDataViewerTest, AnEncodingChangeDecodesTheSameBytesAgainAndLeavesThePageAndTheViewer)
{
    const QByteArray bytes("A\0B\0", 4);
    emit Model().signalSendBinaryStreamForRecoveryViewer(bytes);
    ASSERT_EQ(Shown(), "A.B.");
    Form().stackedMainPage->setCurrentIndex(0);
    window->Controller().ClearCalls();
    Choose("UTF-16");
    EXPECT_EQ(window->Controller().Calls(), QStringList { "model slotOnGetBinaryStreamForRecoveryViewer" });
    emit Model().signalSendBinaryDataStrimOnEncodingChanged(bytes);
    EXPECT_EQ(Shown(), "AB");
    EXPECT_TRUE(ViewerShown());
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), 0);

    // Empty bytes clear the text and close the viewer.
    emit Model().signalSendBinaryStreamForRecoveryViewer(QByteArray());
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(ViewerShown());
    // Shown again first, so that hiding it is the work of the close button.
    emit Model().signalSendBinaryStreamForRecoveryViewer(bytes);
    Form().pushButtonCloseRecoveryDataViewer->click();
    EXPECT_FALSE(ViewerShown());
    // Opening a case hides it too.
    emit Model().signalSendBinaryStreamForRecoveryViewer(bytes);
    emit Model().signalModelOpened(nullptr);
    EXPECT_FALSE(ViewerShown());
}

TEST_F(ViewRecoveredDataViewerTest, MarkupInTheBytesIsShownAsText)
{
    const QByteArray markup("<b>A</b><img src=\"file:///tmp/evidence.png\">");
    emit Model().signalSendBinaryStreamForRecoveryViewer(markup);
    // Had the text been taken as HTML, toPlainText would have lost the tags; here it must give
    // back the bytes character for character.
    EXPECT_EQ(Shown(), QString::fromLatin1(markup));
}

TEST(ViewMapTest, TheMapPageHandsTheDocumentToTheInstalledBackendUnchanged)
{
    // Installed before the window, whose map view asks the factory at its first document.
    FakeMapBackends fakes;
    ViewWindow window;
    emit window.Controller().model.signalGoogleEarthDataModelsBeginChanging(3);
    EXPECT_EQ(window.Form().stackedWidgetData->currentIndex(), 4);
    // Holds both an escaped sign and real tags, so that escaping or unescaping on the way would
    // change the string.
    const QString kml = QStringLiteral("<kml><Placemark><name>A &amp; <b>B</b></name></Placemark></kml>");
    emit window.Controller().model.signalGoogleEarthDataModelsChanged(kml);
    // Must stop the test when no backend was made, as the next line reads the first one.
    ASSERT_EQ(fakes.Count(), 1u);
    EXPECT_EQ(fakes.Backend(0).documents, std::vector<QString> { kml });
}

TEST(ViewMapTest, WithoutABackendTheMapPageSaysSo)
{
    // A null factory for the length of the test, set before the window so that its map view finds
    // no backend.
    const ScopedMapBackendFactory none { nullptr };
    ViewWindow window;
    emit window.Controller().model.signalGoogleEarthDataModelsChanged(QStringLiteral("<kml/>"));
    const QLabel* label = window.Form().widgetEarth->findChild<QLabel*>("errorLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isHidden());
    // No translator is installed by this test; the expected text is looked up with the same
    // context and key, so it fits whichever translation is active.
    EXPECT_EQ(label->text(), QCoreApplication::translate("GoogleMapsView", "View.Error.GoogleEarthNotInstalled"));
}

} // namespace
