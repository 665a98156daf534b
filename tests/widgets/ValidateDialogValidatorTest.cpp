/*
 * Runs the validation dialog together with a validator on another thread, both inside the dialog's
 * modal loop. The first part checks a stored case with the real CaseValidator, before and after
 * its data is altered, and records what the dialog showed. The second replaces the validator with
 * one that waits for a cancel, to show that a click on the button closes the dialog and arrives
 * once. Signals from the validator's thread reach the widgets through the dialog's event loop, so
 * that loop must run before results are read.
 */
#include "widgets/ValidateDialog.h"

#include "model/validate/CaseValidator.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/model/IntegrityFixture.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <vector>

namespace {

const QString SheetPath = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/VKR/ValidateDialog.qss");

// What the dialog showed when the run had ended.
struct Shown {
    QString text;
    bool iconShown = false;
    bool barShown = false;
    std::vector<int> progress;
};

class ValidateDialogValidatorTest : public IntegrityFixture {
protected:
    // A real check of the case while the dialog is in its exec(), wired as the view wires them.
    Shown RunCheck()
    {
        Shown shown;
        ValidateDialog dialog(SheetPath);
        dialog.SetProgress(50); // the last value of an earlier check
        Validator::CaseValidator validator(nullptr, Loader::Instance());
        EXPECT_TRUE(validator.SetModel(database_.get()));
        // The names in this form of connect are matched at run time, so a misspelt one compiles
        // and the progress simply never arrives.
        QObject::connect(&validator, SIGNAL(signalSetProgress(int)), &dialog, SLOT(slotSetProgressState(int)));
        auto* bar = dialog.findChild<QProgressBar*>("progressBarValidate");
        // Connected after the 50 was set, so that value isn't recorded. Starting from 50 also
        // makes the first 0 a change; a bar already at 0 would report nothing.
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) { shown.progress.push_back(value); });
        const auto verdict = [&dialog](const QString& text, const QString& picture) {
            dialog.SetText(text);
            dialog.SetIcon(QPixmap(picture));
            dialog.SetProgressVisible(false);
            dialog.SetButtonText("OK");
        };
        // The dialog as context makes the lambda run on its thread, where widgets may be touched,
        // and not on the validator's.
        QObject::connect(&validator, &Validator::CaseValidator::signalGoodHash, &dialog,
            [&] { verdict("The case is valid.", ":/VelmoraKR/Resources/Images/Check.png"); });
        QObject::connect(&validator, &Validator::CaseValidator::signalBadHash, &dialog,
            [&] { verdict("The case is Invalid", ":/VelmoraKR/Resources/Images/warning.png"); });

        ScopedModalHandler answer([&](QDialog& running) {
            QTimer::singleShot(0, &running, [&] {
                validator.start();
                // This blocks the dialog's thread, so signals queued meanwhile are delivered only
                // by the wait that follows.
                validator.WaitForEnd();
                // The last queued progress and the verdict, queued behind it on the dialog's thread, may still be on
                // their way.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return !shown.progress.empty() && shown.progress.back() == 100 && bar->isHidden(); }, 5000));
                // Read before the click, while the dialog still shows its result. If the wait
                // above timed out, the click is still reached and exec() ends.
                shown.text = dialog.findChild<QLabel*>("labelValidation")->text();
                shown.iconShown = !dialog.findChild<QWidget*>("widgetIcon")->isHidden();
                shown.barShown = !bar->isHidden();
                dialog.findChild<QPushButton*>("pushButtonValidateCancel")->click();
            });
            return running.exec();
        });
        RunModal(dialog);
        return shown;
    }
};

TEST_F(ValidateDialogValidatorTest, SealedCaseEndsValidAndAlteredCaseInvalidWithTheProgressShown)
{
    WriteSampleCase();
    Seal();
    Shown shown = RunCheck();
    EXPECT_EQ(shown.text, QStringLiteral("The case is valid."));
    EXPECT_TRUE(shown.iconShown);
    EXPECT_FALSE(shown.barShown);
    // An ASSERT, because front() and back() of an empty vector are undefined.
    ASSERT_FALSE(shown.progress.empty());
    EXPECT_EQ(shown.progress.front(), 0);
    EXPECT_EQ(shown.progress.back(), 100);

    const int firstCell = CellDataId(0, 0);
    const int secondCell = CellDataId(1, 0);
    // Kept before the overwrite, or both cells would end up with the second one's data. The swap
    // leaves the same values in the case, only in each other's place, and the case isn't sealed
    // again.
    const QByteArray first = StoredData(firstCell);
    SetStoredData(firstCell, StoredData(secondCell));
    SetStoredData(secondCell, first);
    shown = RunCheck();
    EXPECT_EQ(shown.text, QStringLiteral("The case is Invalid"));
    EXPECT_TRUE(shown.iconShown);
    EXPECT_FALSE(shown.barShown);
}

// A check that runs until it is cancelled and then ends without a verdict; a cancel that never comes lets it reach
// its verdict after a while, as a real check would.
class WaitingValidator : public QThread {
    Q_OBJECT

public:
    // Atomic because the slot raises it on the thread the object lives in while run() reads it on
    // its own.
    std::atomic_int cancels { 0 };

signals:
    void signalGoodHash();

public slots:
    void slotOnCancelValidate() { ++cancels; }

protected:
    void run() override
    {
        constexpr int CheckMilliseconds = 2000;
        QElapsedTimer running;
        running.start();
        while (cancels == 0) {
            // Bounds the loop: without a cancel the thread ends after two seconds with a verdict,
            // which the test then counts as a failure.
            if (running.hasExpired(CheckMilliseconds)) {
                emit signalGoodHash();
                return;
            }
            msleep(1);
        }
    }
};

TEST(ValidateDialogCancelTest, CancelDuringARunClosesTheDialogAndReachesTheValidatorOnce)
{
    ValidateDialog dialog(SheetPath);
    WaitingValidator validator;
    QObject::connect(&dialog, SIGNAL(signalOnCancelValidate()), &validator, SLOT(slotOnCancelValidate()));
    int verdicts = 0;
    // Without a context object this runs on the validator's thread; the count is read after
    // wait().
    QObject::connect(&validator, &WaitingValidator::signalGoodHash, [&] { ++verdicts; });
    ScopedModalHandler answer([&](QDialog& running) {
        QTimer::singleShot(0, &running, [&] {
            validator.start();
            // The click may come before run() has started. The cancel isn't lost, since the loop
            // tests the counter before its first pass.
            dialog.findChild<QPushButton*>("pushButtonValidateCancel")->click();
        });
        return running.exec();
    });
    RunModal(dialog);
    // Well above the two seconds of an uncancelled run, so a lost cancel shows in the counts
    // below. The thread must have ended before the validator is destroyed.
    EXPECT_TRUE(validator.wait(10000));
    // Delivers calls still queued for this thread, so that a second cancel would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(validator.cancels, 1);
    EXPECT_EQ(verdicts, 0);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace

#include "ValidateDialogValidatorTest.moc"
