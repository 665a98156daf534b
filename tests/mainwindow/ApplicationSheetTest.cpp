#include "mainwindow/VelmoraKR.h"
#include "resources/EditionResources.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/StyleSheetFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <cstdlib>

namespace {

// The main window under each edition's application sheet, drawn as the program shows it.
class ApplicationSheetTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        const auto sheet = LoadStyleSheetFile(Resources::StyleSheetPath(Resources::Editions()[size_t(GetParam())]));
        ASSERT_TRUE(sheet.has_value());
        qApp->setStyleSheet(*sheet);
    }
    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        RemoveEditionTranslator();
    }

    // The window drawn on the given main page.
    static QImage Draw(VelmoraKR& window, int page)
    {
        window.findChild<QStackedWidget*>(QStringLiteral("stackedMainPage"))->setCurrentIndex(page);
        window.show();
        QApplication::sendPostedEvents();
        return window.grab().toImage();
    }

    static QPoint In(const VelmoraKR& window, const char* name, QPoint offset)
    {
        return window.findChild<QWidget*>(QLatin1String(name))->mapTo(&window, offset);
    }
};

bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
}

TEST_P(ApplicationSheetTest, TransparentHeaderButtonsShowTheHeaderBehindThem)
{
    // The form alone: an empty edition table makes no view and no controller.
    VelmoraKR window(GetParam(), nullptr, Qt::WindowFlags(), EditionTable());
    const QImage image = Draw(window, 0);
    // Above the button's text and icon: the header's own colour at the same height, as beside the buttons.
    const QPoint inButton = In(window, "pushButtonDeleteCase", QPoint(60, 4));
    const QColor header = image.pixelColor(In(window, "widgetHeader", QPoint(5, inButton.y())));
    EXPECT_TRUE(Near(image.pixelColor(inButton), header))
        << image.pixelColor(inButton).name().toStdString() << " against " << header.name().toStdString();
    EXPECT_NE(header, QColor(Qt::black));
}

TEST_P(ApplicationSheetTest, DrawsTheProductPictureAndTheOpenCasePicture)
{
    VelmoraKR window(GetParam(), nullptr, Qt::WindowFlags(), EditionTable());
    const QImage image = Draw(window, 0);
    auto* logo = window.findChild<QWidget*>(QStringLiteral("WidgetProductLogo"));
    const QColor ground = image.pixelColor(In(window, "WidgetProductLogo", QPoint(2, 2)));
    // The edition's mark sits in the middle of the picture's upper part.
    EXPECT_FALSE(Near(image.pixelColor(In(window, "WidgetProductLogo", QPoint(logo->width() / 2, 45))), ground));

    // Without an edition view every edition shows the base start buttons, whose open button has no icon of its own.
    auto* openCase = window.findChild<QWidget*>(QStringLiteral("pushButtonOpenCase_VKR_page"));
    ASSERT_TRUE(openCase->isVisibleTo(&window));
    const QColor corner = image.pixelColor(In(window, "pushButtonOpenCase_VKR_page", QPoint(30, 30)));
    const QPoint centre(openCase->width() / 2, openCase->height() / 2);
    EXPECT_FALSE(Near(image.pixelColor(In(window, "pushButtonOpenCase_VKR_page", centre)), corner));
}

TEST_P(ApplicationSheetTest, SeparatorsStandOutFromTheirPage)
{
    VelmoraKR window(GetParam(), nullptr, Qt::WindowFlags(), EditionTable());
    for (const auto& [page, separator] :
        { std::pair<int, const char*> { 4, "optionsLineWidget_3" }, { 6, "exportLineWidget2" } }) {
        const QImage image = Draw(window, page);
        auto* line = window.findChild<QWidget*>(QLatin1String(separator));
        const QPoint middle(line->width() / 2, 1);
        EXPECT_FALSE(
            Near(image.pixelColor(In(window, separator, middle)), image.pixelColor(In(window, separator, middle - QPoint(0, 5)))))
            << separator;
    }
}

// Buttons of a fixed width the form made for its own font: with the fonts at hand their texts still show whole.
TEST_P(ApplicationSheetTest, FixedWidthButtonsAreWideEnoughForTheirTexts)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::Editions()[size_t(GetParam())]));
    VelmoraKR window(GetParam(), nullptr, Qt::WindowFlags(), EditionTable());
    window.show();
    for (const char* name :
        { "pushButtonBackToWelcome", "pushButtonDeleteCase", "pushButtonBackToCase", "pushButtonChooseAnotherDevice",
            "pushButtonBackToThumbnails", "pushButtonAcquireTextualData", "pushButtonAcquireAllFeatures" }) {
        SCOPED_TRACE(name);
        auto* button = window.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr);
        // Brought into view through every page stack that holds it.
        for (QWidget* child = button; child->parentWidget(); child = child->parentWidget())
            if (auto* stack = qobject_cast<QStackedWidget*>(child->parentWidget()))
                stack->setCurrentWidget(child);
        button->show();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        ASSERT_TRUE(button->isVisibleTo(&window));
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
}

// The details panel holds its tallest tab whole with the fonts at hand, so none of it spills over the acquisition
// panel below: at the window's least height and a little above it. The window has no view here, so the dock's own
// limits are checked with the view made (ViewSetupTest).
TEST_P(ApplicationSheetTest, TheDetailsPanelEndsAboveTheAcquisitionPanel)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::Editions()[size_t(GetParam())]));
    VelmoraKR window(GetParam(), nullptr, Qt::WindowFlags(), EditionTable());
    window.findChild<QWidget*>(QStringLiteral("widgetPropertiesView"))->show();
    // As after an acquisition: both panels shown.
    window.findChild<QWidget*>(QStringLiteral("widgetAcquisition"))->show();
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("tabWidgetPanel"));
    tabs->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("tabSearch")));
    Draw(window,
        window.findChild<QStackedWidget*>(QStringLiteral("stackedMainPage"))
            ->indexOf(window.findChild<QWidget*>(QStringLiteral("page_ViewData"))));
    // As small as the window's layout allows: every part at its least height; then a little taller.
    for (const int extra : { 0, 20 }) {
        SCOPED_TRACE(extra);
        window.resize(1024, window.minimumSizeHint().height() + extra);
        QApplication::processEvents();
        const int acquisitionTop = In(window, "widgetAcquisition", QPoint(0, 0)).y();
        EXPECT_LE(tabs->mapTo(&window, QPoint(0, tabs->height())).y(), acquisitionTop);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, ApplicationSheetTest, ::testing::Values(0, 1, 2, 3));

} // namespace
