#include "widgets/WaitDialogWidget.h"

#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QWindow>

#include <functional>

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

// A window that counts the closes that reach it and stays open.
class CountedWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        event->ignore();
    }
};

// Over work that the window's close may end, the dialog leaves the window to the examiner: the window system's close of
// the window (Alt+F4) reaches it, and the dialog's own is passed on to it. Shown as a modal dialog, the window's close
// is lost.
TEST(WaitDialogWidgetTest, ShownBesideTheWindowItLetsTheWindowsCloseThroughAndPassesItsOwnOn)
{
    const struct {
        const char* name;
        std::function<void(WaitDialogWidget& dialog, QWidget& window)> show;
        bool ofTheDialog;
        int windowCloses;
    } rows[] = {
        { "beside, the window's close", [](WaitDialogWidget& dialog, QWidget& window) { dialog.ShowBeside(&window); }, false, 1 },
        { "beside, the dialog's close", [](WaitDialogWidget& dialog, QWidget& window) { dialog.ShowBeside(&window); }, true, 1 },
        { "window-modal, the window's close",
            [](WaitDialogWidget& dialog, QWidget&) {
                dialog.setWindowModality(Qt::WindowModal);
                dialog.show();
            },
            false, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CountedWindow window;
        window.show();
        WaitDialogWidget dialog(&window, CallerFlags);
        row.show(dialog, window);
        ASSERT_TRUE(dialog.isVisible());
        // As the window system's close arrives.
        (row.ofTheDialog ? static_cast<QWidget&>(dialog) : window).windowHandle()->close();
        EXPECT_EQ(window.closes, row.windowCloses);
        EXPECT_TRUE(dialog.isVisible());
        if (row.windowCloses > 0) {
            EXPECT_EQ(dialog.windowModality(), Qt::NonModal);
            EXPECT_TRUE(dialog.testAttribute(Qt::WA_ShowWithoutActivating)) << "the dialog takes the window's focus";
        }
        EXPECT_TRUE(dialog.CloseDialog());
    }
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
