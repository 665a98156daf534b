#include "widgets/WaitDialogWidget.h"

#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QWindow>

namespace {

const Qt::WindowFlags CallerFlags = Qt::Tool | Qt::FramelessWindowHint;

QProgressBar& Bar(WaitDialogWidget& dialog)
{
    auto* bar = dialog.findChild<QProgressBar*>("progressBar");
    EXPECT_NE(bar, nullptr);
    return *bar;
}

TEST(WaitDialogWidgetTest, ShowsTheTranslatedTextsOnItsOwnBackgroundWithTheCallersFlags)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    WaitDialogWidget dialog(nullptr, CallerFlags);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wait"));
    EXPECT_EQ(dialog.findChild<QLabel*>("label")->text(), QStringLiteral("Please wait until the operation completes..."));
    EXPECT_EQ(dialog.styleSheet(), QStringLiteral("background-color: rgb(120, 120, 120);"));
    EXPECT_EQ(dialog.grab().toImage().pixelColor(2, 2).name(), QColor(120, 120, 120).name());
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);

    // Nothing forces a tool window on a caller that asks for another kind.
    WaitDialogWidget plainDialog(nullptr, Qt::Dialog);
    EXPECT_EQ(plainDialog.windowType(), Qt::Dialog);

    dialog.SetText("Loading...");
    EXPECT_EQ(dialog.findChild<QLabel*>("label")->text(), QStringLiteral("Loading..."));
}

// Each refused close is told to the opener, which may take it as the examiner's wish to end the work.
TEST(WaitDialogWidgetTest, RefusesEveryCloseUntilCloseDialogAndAcceptsThemAfterwards)
{
    WaitDialogWidget dialog(nullptr, CallerFlags);
    QSignalSpy refused(&dialog, &WaitDialogWidget::signalCloseRefused);
    dialog.show();
    EXPECT_FALSE(dialog.close());
    // As the window system's close (Alt+F4) arrives.
    EXPECT_FALSE(dialog.windowHandle()->close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(refused.size(), 2);

    EXPECT_TRUE(dialog.CloseDialog());
    EXPECT_FALSE(dialog.isVisible());

    dialog.show();
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(refused.size(), 2);
}

TEST(WaitDialogWidgetTest, NegativeProgressHidesTheBarAndOtherValuesShowIt)
{
    WaitDialogWidget dialog(nullptr, CallerFlags);
    dialog.show();
    QProgressBar& bar = Bar(dialog);
    EXPECT_EQ(dialog.GetMaximum(), 100);

    struct Step {
        int progress;
        bool barVisible;
        int barValue; // when shown
    };
    const Step steps[] = { { -1, false, 0 }, { 0, true, 0 }, { 100, true, 100 }, { -5, false, 0 }, { 24, true, 24 } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.progress);
        dialog.SetProgress(step.progress);
        EXPECT_EQ(bar.isVisible(), step.barVisible);
        if (step.barVisible) {
            EXPECT_EQ(bar.value(), step.barValue);
        }
        EXPECT_EQ(dialog.height(), 70);
    }

    dialog.SetMaximum(250);
    EXPECT_EQ(dialog.GetMaximum(), 250);
    dialog.SetProgress(200);
    EXPECT_EQ(bar.value(), 200);
    dialog.CloseDialog();
}

TEST(WaitDialogWidgetTest, OnlyTheWidthFollowsAResizeBetween420And1024)
{
    WaitDialogWidget dialog(nullptr, CallerFlags);
    EXPECT_EQ(dialog.size(), QSize(420, 70));
    const std::pair<QSize, QSize> resizes[] = {
        { QSize(2000, 300), QSize(1024, 70) },
        { QSize(100, 10), QSize(420, 70) },
        { QSize(600, 70), QSize(600, 70) },
        { QSize(1024, 71), QSize(1024, 70) },
    };
    for (const auto& [asked, expected] : resizes) {
        dialog.resize(asked);
        EXPECT_EQ(dialog.size(), expected) << asked.width() << "x" << asked.height();
    }
}

} // namespace
