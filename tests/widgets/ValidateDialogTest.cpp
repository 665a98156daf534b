/*
 * Drives a ValidateDialog through its states, from waiting to verdict and back, and checks how it
 * may be closed, what it shows and how it is laid out. The fixture finds the child widgets by
 * object name and sets the states through the dialog's public setters. Tests of closing run the
 * dialog in its own exec() through the modal seam, with the input posted so that it arrives once
 * the event loop runs. The cancel counter starts only when a test calls CountCancels().
 */
#include "widgets/ValidateDialog.h"

#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString SheetRoot = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/");
const QString CheckPicture = QStringLiteral(":/VelmoraKR/Resources/Images/Check.png");

class ValidateDialogTest : public ::testing::Test {
protected:
    QPushButton* Button() { return dialog_.findChild<QPushButton*>("pushButtonValidateCancel"); }
    QProgressBar* Bar() { return dialog_.findChild<QProgressBar*>("progressBarValidate"); }
    QWidget* IconFrame() { return dialog_.findChild<QWidget*>("widgetIcon"); }
    QLabel* Message() { return dialog_.findChild<QLabel*>("labelValidation"); }

    // What the view does before every run.
    void ShowWaitState()
    {
        // A null pixmap takes the icon away and hides its frame. The progress value is left alone
        // here, so the bar comes back with the value it last had.
        dialog_.SetIcon(QPixmap());
        dialog_.SetButtonText("Cancel");
        dialog_.SetProgressVisible(true);
        dialog_.SetText("Please wait...");
        dialog_.SetCancelEnabled(true);
    }
    // What the view does with a good result.
    void ShowVerdict()
    {
        dialog_.SetText("The case is valid.");
        dialog_.SetIcon(QPixmap(CheckPicture));
        dialog_.SetProgressVisible(false);
        dialog_.SetButtonText("OK");
    }

    // Runs the dialog's real exec() and, once it runs, the given input; returns whether exec() ended.
    bool RunWith(const std::function<void()>& input)
    {
        // Stays false if the handler is never called, so a dialog that didn't run can't pass for
        // one that ended.
        bool ended = false;
        ScopedModalHandler answer([&](QDialog& shown) {
            // Posted before exec() because exec() blocks; the zero timer fires only when the
            // dialog's event loop is running. The input must close the dialog, or exec() doesn't
            // return.
            QTimer::singleShot(0, &shown, input);
            const int result = shown.exec();
            ended = true;
            return result;
        });
        RunModal(dialog_);
        return ended;
    }

    // Counts the cancel signals and whether the button was already disabled at each.
    void CountCancels()
    {
        // Each call adds another connection, so a test calls this once; a second call would count
        // every signal twice.
        QObject::connect(&dialog_, &ValidateDialog::signalOnCancelValidate, [this] {
            ++cancels_;
            // One signal with the button still enabled turns this false for good. It also stays
            // true when no signal comes, so it means something only together with the count.
            disabledAtCancel_ = disabledAtCancel_ && !Button()->isEnabled();
        });
    }

    ValidateDialog dialog_ { SheetRoot + "VKR/ValidateDialog.qss" };
    int cancels_ = 0;
    bool disabledAtCancel_ = true;
};

TEST_F(ValidateDialogTest, ConstructionShowsTheWaitStateWithoutIconAndOnlyTitleAndMenuFlags)
{
    // Asks for minimize, maximize and close buttons to show that the dialog drops them all.
    ValidateDialog dialog(SheetRoot + "VKR/ValidateDialog.qss", nullptr,
        Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Masks out the window type bits so that only the hints are compared.
    const Qt::WindowFlags hints = dialog.windowFlags() & ~Qt::WindowType_Mask;
    EXPECT_EQ(hints, Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    // isHidden() is used because the dialog isn't shown: isVisible() would be false for every
    // child, hidden on purpose or not.
    EXPECT_TRUE(dialog.findChild<QWidget*>("widgetIcon")->isHidden());
    EXPECT_TRUE(dialog.findChild<QWidget*>("pushButtonValidateOk")->isHidden());
    EXPECT_EQ(dialog.findChild<QLabel*>("labelValidation")->text(), QStringLiteral("ValidateDialog.labelValidation"));
    EXPECT_EQ(dialog.GetProgressMaximum(), 100);
}

TEST_F(ValidateDialogTest, CloseRequestsChangeNothingInEitherState)
{
    CountCancels();
    EXPECT_TRUE(RunWith([this] {
        // Checking.
        EXPECT_FALSE(dialog_.close());
        EXPECT_TRUE(dialog_.isVisible());
        EXPECT_TRUE(Button()->isEnabled());
        EXPECT_EQ(Button()->text(), QStringLiteral("ValidateDialog.pushButtonValidateCancel"));
        // Result.
        ShowVerdict();
        EXPECT_FALSE(dialog_.close());
        EXPECT_TRUE(dialog_.isVisible());
        EXPECT_EQ(Message()->text(), QStringLiteral("The case is valid."));
        EXPECT_EQ(Button()->text(), QStringLiteral("OK"));
        EXPECT_FALSE(IconFrame()->isHidden());
        EXPECT_TRUE(Bar()->isHidden());
        EXPECT_EQ(cancels_, 0);
        // Ends exec(). The button reads "OK" by now but still emits the cancel signal, hence the
        // count of 1 below.
        Button()->click();
    }));
    EXPECT_FALSE(dialog_.isVisible());
    EXPECT_EQ(cancels_, 1);
}

TEST_F(ValidateDialogTest, ButtonAndEscapeEachCloseOnceEmittingCancelWithTheButtonDisabled)
{
    CountCancels();
    EXPECT_TRUE(RunWith([this] { Button()->click(); }));
    EXPECT_EQ(cancels_, 1);

    // The permission to close was used up: the next request is refused again.
    ShowWaitState();
    // Shown without exec(), so that the refused close can be checked outside a modal run. hide()
    // then takes the window away without a close request.
    dialog_.show();
    EXPECT_FALSE(dialog_.close());
    dialog_.hide();

    EXPECT_TRUE(RunWith([this] { QTest::keyClick(&dialog_, Qt::Key_Escape); }));
    EXPECT_EQ(cancels_, 2);
    EXPECT_TRUE(disabledAtCancel_);
    EXPECT_FALSE(dialog_.isVisible());
}

TEST_F(ValidateDialogTest, NegativeProgressHidesTheBarAndZeroShowsItAtZero)
{
    // Gives the bar a value other than 0, so that the 0 at the end must come from the last call.
    dialog_.SetProgress(40);
    dialog_.SetProgress(-1);
    EXPECT_TRUE(Bar()->isHidden());
    dialog_.SetProgress(0);
    EXPECT_FALSE(Bar()->isHidden());
    EXPECT_EQ(Bar()->value(), 0);
}

TEST_F(ValidateDialogTest, SecondRunShowsTheWaitStateAgainWithTheLastProgress)
{
    ShowWaitState();
    dialog_.SetProgress(60);
    ShowVerdict();
    CountCancels();
    EXPECT_TRUE(RunWith([this] { Button()->click(); }));

    ShowWaitState();
    EXPECT_TRUE(IconFrame()->isHidden());
    EXPECT_EQ(Button()->text(), QStringLiteral("Cancel"));
    // The click that ended the run had disabled the button; SetCancelEnabled(true) in the wait
    // state brings it back.
    EXPECT_TRUE(Button()->isEnabled());
    EXPECT_EQ(Message()->text(), QStringLiteral("Please wait..."));
    EXPECT_FALSE(Bar()->isHidden());
    EXPECT_EQ(Bar()->value(), 60);
}

TEST_F(ValidateDialogTest, MessageIsCentredWithoutIconAndBesideTheIconWithOne)
{
    dialog_.resize(600, 120);
    dialog_.SetText("Short");
    dialog_.show();
    // Positions are meaningful only once the window is laid out and on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    const auto textCentre = [this] { return Message()->mapTo(&dialog_, Message()->rect().center()).x(); };
    EXPECT_NEAR(textCentre(), dialog_.width() / 2, 10);

    dialog_.SetIcon(QPixmap(CheckPicture));
    // Applies the new layout at once instead of with a later event.
    dialog_.layout()->activate();
    // right() is the last pixel inside the frame, so a spacing of 2 gives a difference of 3: with
    // right() at 41, pixels 42 and 43 are the gap and the label starts at 44.
    const int iconRight = IconFrame()->geometry().right();
    // Only the row's spacing of 2 lies between them.
    EXPECT_LE(Message()->mapTo(&dialog_, QPoint(0, 0)).x() - iconRight, 3);

    dialog_.SetIcon(QPixmap());
    dialog_.layout()->activate();
    EXPECT_TRUE(IconFrame()->isHidden());
    EXPECT_NEAR(textCentre(), dialog_.width() / 2, 10);
    dialog_.hide();
}

TEST_F(ValidateDialogTest, EditionWithoutSheetKeepsTheFormsLightSheet)
{
    const ValidateDialog light(SheetRoot + "Quenfel/ValidateDialog.qss");
    EXPECT_TRUE(light.styleSheet().contains("rgb(216, 216, 216)"));
    EXPECT_TRUE(dialog_.styleSheet().contains("rgb(77, 77, 77)"));
    // The edition's sheet replaces the form's own instead of being added to it.
    EXPECT_FALSE(dialog_.styleSheet().contains("rgb(216, 216, 216)"));
}

} // namespace
