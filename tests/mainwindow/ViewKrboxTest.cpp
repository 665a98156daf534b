/*
 * Checks what the KRBOX edition's view makes of the shared main window: its page, tabs and
 * buttons, the colours of its thumbnails, and which actions are available as a case opens and
 * closes. The tests emit the fake model's signals or call the view directly and then read the
 * form's widgets, while the controller's list of calls shows what reached it. Where keys, mouse
 * clicks or layout matter the window is shown first; elsewhere it stays unshown, so button states
 * are read without relying on visibility.
 */
#include "controls/GalleryView.h"
#include "controls/GraphicsItem.h"
#include "controls/GraphicsViewWidget.h"
#include "resources/EditionResources.h"
#include "tests/mainwindow/KrboxWindow.h"
#include "tests/support/TestLog.h"
#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QSet>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include <string>

namespace {

class ViewKrboxTest : public ::testing::Test {
protected:
    // The fixture's window is made before this runs, so a test that reads texts set during
    // construction needs a window of its own.
    void SetUp() override { ASSERT_TRUE(InstallEditionTranslator(Resources::EditionKRBOX)); }
    void TearDown() override { RemoveEditionTranslator(); }

    Ui::VelmoraKRClass& Form() { return window.Form(); }
    ModelViewController::MVC_View_KRBOX& View() { return window.View(); }
    FakeCaseModel& Model() { return window.Controller().model; }
    // Gives the pages from left to right. A page taken out of the tab widget is missing here, so
    // one comparison covers both presence and order.
    QList<QWidget*> PanelTabs()
    {
        QList<QWidget*> tabs;
        for (int index = 0; index < Form().tabWidgetPanel->count(); ++index)
            tabs << Form().tabWidgetPanel->widget(index);
        return tabs;
    }
    // Sends the text as raw UTF-16 with its terminating zero: "text" becomes (4 + 1) * 2 = 10
    // bytes. The byte array copies them, so the string need not outlive the call.
    void CellData(const std::u16string& text)
    {
        emit Model().signalExtendedViewDataChanged(
            QByteArray(reinterpret_cast<const char*>(text.c_str()), static_cast<int>((text.size() + 1) * sizeof(char16_t))), 1);
    }

    KrboxWindow window { Resources::EditionKRBOX.code };
};

TEST_F(ViewKrboxTest, TheEditionStartsOnItsAcquisitionPageWithoutSearchAndWithoutMenuButtons)
{
    Ui::VelmoraKRClass& form = Form();
    EXPECT_EQ(View().GetEditionFolder(), QStringLiteral("KRBOX/"));
    EXPECT_EQ(form.stackedWidget->currentWidget(), form.page_KRBOX);
    EXPECT_EQ(PanelTabs(), (QList<QWidget*> { form.tabProperties, form.tabBookmarks, form.tabAcquisitionDetails }));
    EXPECT_EQ(form.textExtendedBrowser->styleSheet(), QStringLiteral("QTextBrowser{background-color: rgb(46, 46, 46);}"));
    EXPECT_FALSE(form.pushButtonAbout->isHidden());
    // A child of a window that was not shown is not visible in any case, so only isHidden tells
    // whether the view itself hid it.
    for (QWidget* hidden : std::initializer_list<QWidget*> {
             form.frameSearchPanel, form.widget_ImportGroup, form.pushButtonSaveCase, form.pushButtonDeleteCase })
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    // The base construction's menus stay on the buttons, out of reach.
    for (QPushButton* button : { form.pushButtonFile, form.pushButtonEdit, form.pushButtonTools, form.pushButtonHelp }) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_TRUE(button->isHidden());
        EXPECT_FALSE(button->isEnabled());
        ASSERT_NE(button->menu(), nullptr);
        EXPECT_FALSE(button->menu()->actions().isEmpty());
    }

    // Extended View comes and goes as in the base, at the place the search results had: a cell without text leaves
    // it in view, out of view it goes.
    CellData(u"text");
    EXPECT_EQ(form.textExtendedBrowser->styleSheet(), QStringLiteral("QTextBrowser{background-color: rgb(46, 46, 46);}"));
    const QList<QWidget*> withExtendedView { form.tabProperties, form.tabBookmarks, form.tabAcquisitionDetails,
        form.tabExtendedView };
    // The number of tabs goes from three to four with the text, stays at four while the new tab is
    // the current one, and falls back to three once another tab has been chosen.
    EXPECT_EQ(PanelTabs(), withExtendedView);
    emit Model().signalExtendedViewDataChanged(QByteArray(), 0);
    EXPECT_EQ(PanelTabs(), withExtendedView);
    form.tabWidgetPanel->setCurrentWidget(form.tabBookmarks);
    emit Model().signalExtendedViewDataChanged(QByteArray(), 0);
    EXPECT_EQ(PanelTabs().size(), 3);
}

// The welcome page offers what the edition does: its one start button is captioned as the other editions' are, and
// the page's list names neither an export nor a search, which the edition lacks.
TEST_F(ViewKrboxTest, TheWelcomePageNamesTheStartButtonAndOnlyWhatTheEditionDoes)
{
    // Made once the edition's texts are installed, as the program makes its window.
    KrboxWindow translated { Resources::EditionKRBOX.code };
    Ui::VelmoraKRClass& form = translated.Form();
    QWidget& main = translated.Window();
    main.resize(1024, 760);
    main.show();
    // The positions compared below are settled by the layout only once the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const auto* caption = form.page_KRBOX->findChild<QLabel*>(QStringLiteral("labelStartAcquisition_KRBOX"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("Start Acquisition"));
    EXPECT_TRUE(caption->isVisible());
    const QRect button = form.pushButtonStartAcquisition_VKRBOX->geometry();
    // QRect's bottom is top + height - 1. For a button with top 100 and height 50 it is 149, so
    // the caption may start anywhere from 149 to 179.
    EXPECT_GE(caption->geometry().top(), button.bottom());
    EXPECT_LE(caption->geometry().top(), button.bottom() + 30);
    // Centres are whole pixels, so a small difference from rounding is allowed.
    EXPECT_LE(qAbs(caption->geometry().center().x() - button.center().x()), 2);
    const QString welcome = form.page_Welcome_Text->text();
    EXPECT_TRUE(welcome.contains(QStringLiteral("View the acquired data"))) << welcome.toStdString();
    for (const char* lacking : { "Export", "search" })
        EXPECT_FALSE(welcome.contains(QLatin1String(lacking), Qt::CaseInsensitive)) << lacking;
}

TEST_F(ViewKrboxTest, TheHiddenMenusShortcutsDoNothingAndTheLargeButtonStartsAnAcquisition)
{
    VelmoraKR& mainWindow = window.Window();
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
    mainWindow.activateWindow();
    // Shortcuts work in the active window only. Without this the key presses would do nothing for
    // the wrong reason, and the zero counts would prove nothing.
    QApplication::setActiveWindow(&mainWindow);
    QSignalSpy open(&View(), &ModelViewController::IView::signalPushButtonOpenCaseClicked);
    QSignalSpy close(&View(), &ModelViewController::IView::signalOnClose);
    QTest::keyClick(&mainWindow, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&mainWindow, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(open.count(), 0);
    EXPECT_EQ(close.count(), 0);
    EXPECT_TRUE(window.Controller().Calls().isEmpty()) << window.Controller().Calls().join(", ").toStdString();

    // The click also shows that the window does react to input, unlike the keys above.
    QTest::mouseClick(Form().pushButtonStartAcquisition_VKRBOX, Qt::LeftButton);
    EXPECT_EQ(window.Controller().Calls(), QStringList { "controller slotAcquisitionStarted" });
}

TEST_F(ViewKrboxTest, ThumbnailsTakeTheDarkBackgroundAndWhiteCaptions)
{
    QPixmap picture(240, 180);
    // A plain red picture cannot be mistaken for the dark background that is looked for in its
    // reflection.
    picture.fill(Qt::red);
    // The number of items is announced first; the picture that follows then fills index 0 of 1.
    emit Model().signalGraphicsModelsBeginChanging(1);
    emit Model().signalGraphicsModelsChanged(0, 1, 7, picture, QStringLiteral("picture"), 6);
    const Controls::GraphicsItem* item = Form().GraphicsViewWidgetClass->GetView()->GetItem(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetCaptionItem()->defaultTextColor(), QColor(255, 255, 255));
    // Below its fade the reflection is all background.
    const QImage reflection = item->GetReflection()->pixmap().toImage();
    ASSERT_FALSE(reflection.isNull());
    // Samples the middle of the lowest row, the point farthest below the fade.
    EXPECT_EQ(reflection.pixelColor(reflection.width() / 2, reflection.height() - 1), QColor(26, 26, 26));
}

TEST_F(ViewKrboxTest, TheHeaderButtonsFollowTheOpenCase)
{
    Ui::VelmoraKRClass& form = Form();
    // Checks that the three case buttons agree and returns their common state, so each later step
    // needs one call. If they differ, the failure is recorded and the save button's state is
    // returned.
    const auto headerShown = [&form] {
        const bool save = !form.pushButtonSaveCase->isHidden();
        EXPECT_EQ(!form.pushButtonDeleteCase->isHidden(), save);
        EXPECT_EQ(!form.pushButtonBackToCase->isHidden(), save);
        return save;
    };
    QPushButton* acquisition = form.pushButtonStartAcquisition_VKRBOX;

    emit Model().signalModelOpened(nullptr);
    EXPECT_TRUE(headerShown());
    EXPECT_TRUE(acquisition->isEnabled());
    // Hides the case buttons and disables the acquisition, so the enabling that follows has
    // something to bring back.
    View().DisableActions();
    EXPECT_FALSE(headerShown());
    EXPECT_FALSE(acquisition->isEnabled());
    View().EnableActions(ModelViewController::CaseOpen);
    EXPECT_TRUE(headerShown());
    EXPECT_TRUE(acquisition->isEnabled());

    // The closed model clears the flag last: its own enabling still shows them, the next one hides them.
    View().DisableActions();
    emit Model().signalModelClosed();
    EXPECT_TRUE(headerShown());
    View().EnableActions(ModelViewController::NoCaseOpen);
    EXPECT_FALSE(headerShown());
    // A new acquisition can be started without an open case, so this button does not follow the
    // other three.
    EXPECT_TRUE(acquisition->isEnabled());
}

// Whether a button shows a picture: across its middle a plain or shaded face has a few colours, a picture many.
bool ShowsAPicture(QWidget& button)
{
    // Grabbing renders the button into a pixmap even when its window is not on screen.
    const QImage face = button.grab().toImage();
    QSet<QRgb> colours;
    // Walks the middle half of the width at half height, away from the borders: a face 200 pixels
    // wide gives x from 50 to 149, which is 100 samples.
    for (int x = face.width() / 4; x < face.width() * 3 / 4; ++x)
        colours.insert(face.pixel(x, face.height() / 2));
    return colours.size() > 8;
}

TEST_F(ViewKrboxTest, TheStartButtonShowsItsPictureWhetherItCanBePressedOrNot)
{
    QPushButton* acquisition = Form().pushButtonStartAcquisition_VKRBOX;
    for (const bool enabled : { true, false }) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        // Set directly on the button, so the drawing is tested apart from the view's rules for
        // enabling it.
        acquisition->setEnabled(enabled);
        EXPECT_TRUE(ShowsAPicture(*acquisition));
    }
}

TEST_F(ViewKrboxTest, StartingAnImportOnlyWritesItsLogLine)
{
    const TestLog log("ViewKrboxTest");
    // A page other than the start page, so that a switch made by the import would show in the last
    // check.
    Form().stackedMainPage->setCurrentIndex(3);
    View().slotStartImport();
    EXPECT_EQ(log.Count("MVC_View_KRBOX::slotStartImport function is not implemented"), 1U);
    // The full message counts once and no other line names the function, so nothing else was
    // logged under that name.
    EXPECT_EQ(log.CountLinesWith("slotStartImport"), 1U);
    EXPECT_EQ(Form().stackedMainPage->currentIndex(), 3);
    EXPECT_TRUE(window.Controller().Calls().isEmpty());
}

} // namespace
