/*
 * Checks that a worker thread can put questions to dialogs in the GUI thread and receive the
 * answers through pointers to its own variables. Asker emits a signal in the worker, a blocking
 * queued connection runs the matching slot of QuestionView in the GUI thread, and the worker goes
 * on when that slot has returned. The slot runs a dialog through RunModal, where the installed
 * handler types an answer or presses Escape. Compile-time checks keep the signals and slots here
 * in step with the real view interface.
 */
#include "acquisition/AcquisitionMetaTypes.h"
#include "mvc/IView.h"
#include "tests/widgets/ModalAnswers.h"
#include "widgets/ModalSeam.h"
#include "widgets/PasswordDialogWidget.h"
#include "widgets/PinPukDialogWidget.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QThread>

#include <tuple>

namespace {

const QString SheetFolder = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/VKR/");

// The acquisition manager's questions, with its signals' signatures.
class Asker : public QObject {
    Q_OBJECT

signals:
    // The pointers refer to variables of the asking side, which must outlive the slot call; the
    // blocking connection sees to that by holding the emitter until the slot is done.
    void signalRequestPin(int* abort, int triesLeft, QString* pin);
    void signalRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk);
    void signalRequestPassword(int* abort, QString info, QString* password, uint passwordLength);
};

// The view's side of the questions, with the slots of ModelViewController::IView.
class QuestionView : public QObject {
    Q_OBJECT

public slots:
    // Writes either the PIN or the abort flag, never both. On refusal the string keeps its old
    // value, so the asker has to look at the flag first; the other two slots keep the same rule.
    void slotRequestPin(int* abort, int triesLeft, QString* pin)
    {
        PinPukDialogWidget dialog(SheetFolder + "PinPukDialogWidget.qss");
        dialog.ShowPinPage(triesLeft);
        if (RunModal(dialog) == QDialog::Accepted)
            *pin = dialog.GetPin();
        else
            *abort = 1;
    }

    void slotRequestPuk(int* abort, int triesLeft, QString* pin, QString* puk)
    {
        PinPukDialogWidget dialog(SheetFolder + "PinPukDialogWidget.qss");
        dialog.ShowPukPage(triesLeft);
        if (RunModal(dialog) == QDialog::Accepted)
            dialog.GetNewPinAndPuk(pin, puk);
        else
            *abort = 1;
    }

    void slotRequestPassword(int* abort, QString info, QString* password, uint passwordLength)
    {
        PasswordDialogWidget dialog(SheetFolder + "PasswordDialogWidget.qss");
        dialog.SetDescription(info, passwordLength);
        if (RunModal(dialog) == QDialog::Accepted)
            *password = dialog.GetPassword();
        else
            *abort = 1;
    }
};

// Declared without a body because it is used only inside decltype: the compiler deduces the
// parameter types of a member function and packs them into a tuple type.
template <class Class, class... Arguments> std::tuple<Arguments...> ArgumentsOf(void (Class::*)(Arguments...));

// Compares parameter lists while ignoring the class. Both PIN functions, for example, give
// std::tuple<int*, int, QString*>.
template <auto First, auto Second>
constexpr bool SameArguments = std::is_same_v<decltype(ArgumentsOf(First)), decltype(ArgumentsOf(Second))>;

using ModelViewController::IView;
// If a slot of IView changes its parameters, the build stops here, instead of the test going on
// with an outdated signature.
static_assert(SameArguments<&IView::slotRequestPin, &QuestionView::slotRequestPin>);
static_assert(SameArguments<&IView::slotRequestPuk, &QuestionView::slotRequestPuk>);
static_assert(SameArguments<&IView::slotRequestPassword, &QuestionView::slotRequestPassword>);
// The signals must match the slots exactly too, although Qt would also accept a slot with fewer or
// convertible parameters.
static_assert(SameArguments<&Asker::signalRequestPin, &QuestionView::slotRequestPin>);
static_assert(SameArguments<&Asker::signalRequestPuk, &QuestionView::slotRequestPuk>);
static_assert(SameArguments<&Asker::signalRequestPassword, &QuestionView::slotRequestPassword>);

void Type(QDialog& dialog, const char* field, const char* text)
{
    QTest::keyClicks(dialog.findChild<QLineEdit*>(field), QString::fromLatin1(text));
}

// Types the examiner's answer into the named fields and clicks the page's Ok button.
void AnswerQuestion(QDialog& dialog)
{
    // The password dialog's button is the default; the two pages of the PIN dialog replace it
    // below.
    const char* ok = "pushButtonOk";
    if (qobject_cast<PinPukDialogWidget*>(&dialog) != nullptr) {
        // One dialog class serves two questions, so the page on show decides which fields to fill
        // and which button to click.
        if (dialog.findChild<QStackedWidget*>("stackedWidget")->currentIndex() == PinPukDialogWidget::PinPageIndex) {
            Type(dialog, "lineEditEnterPin", "1234");
            ok = "pushButtonPinOk";
        } else {
            // Both fields are needed, since the PUK page's Ok stays disabled while either is
            // empty.
            Type(dialog, "lineEditEnterNewPin", "5678");
            Type(dialog, "lineEditEnterPuk", "87654321");
            ok = "pushButtonPukOk";
        }
    } else {
        Type(dialog, "lineEditEnterPassword", "backup secret");
    }
    dialog.findChild<QPushButton*>(ok)->click();
}

// The strings start as "untouched", so that a test can tell an answer from a slot that wrote
// nothing, and the flags start at 0, which means not aborted.
struct Answers {
    int pinAbort = 0;
    QString pin = "untouched";
    int pukAbort = 0;
    QString newPin = "untouched";
    QString puk = "untouched";
    int passwordAbort = 0;
    QString password = "untouched";
};

// Asks the three questions from a worker thread, each blocked until the GUI thread has answered.
Answers AskFromWorker(QuestionView& view)
{
    Asker asker;
    // The type is given explicitly: across threads the default would be a plain queued connection,
    // and the worker would run on before the answer was written.
    QObject::connect(&asker, &Asker::signalRequestPin, &view, &QuestionView::slotRequestPin, Qt::BlockingQueuedConnection);
    QObject::connect(&asker, &Asker::signalRequestPuk, &view, &QuestionView::slotRequestPuk, Qt::BlockingQueuedConnection);
    QObject::connect(
        &asker, &Asker::signalRequestPassword, &view, &QuestionView::slotRequestPassword, Qt::BlockingQueuedConnection);
    Answers answers;
    // The thread's function uses asker and answers by reference, so it must have ended before this
    // function returns.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        emit asker.signalRequestPin(&answers.pinAbort, 3, &answers.pin);
        emit asker.signalRequestPuk(&answers.pukAbort, 10, &answers.newPin, &answers.puk);
        // Length 0 admits any password that is not empty, so the text typed by AnswerQuestion
        // passes.
        emit asker.signalRequestPassword(&answers.passwordAbort, "Enter the password", &answers.password, 0);
    }));
    worker->start();
    // Keeps handling events while it waits, for up to 20 seconds. A bare wait() would deadlock:
    // the worker waits for a slot that only this thread's event loop can run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }, 20000));
    worker->wait();
    return answers;
}

class QuestionDialogsAcrossThreadsTest : public ::testing::Test {
protected:
    void SetUp() override { Acquisition::RegisterMetaTypes(); }

    // Created in the thread that runs the test, which is therefore where its slots run and the
    // dialogs open.
    QuestionView view_;
};

TEST_F(QuestionDialogsAcrossThreadsTest, WorkerReceivesTheTypedAnswers)
{
    // One handler answers all three questions, as it stays installed until the test ends.
    ScopedModalHandler handler(AnswerInsideExec(AnswerQuestion));
    const Answers answers = AskFromWorker(view_);
    EXPECT_EQ(answers.pinAbort, 0);
    EXPECT_EQ(answers.pin, QStringLiteral("1234"));
    EXPECT_EQ(answers.pukAbort, 0);
    EXPECT_EQ(answers.newPin, QStringLiteral("5678"));
    EXPECT_EQ(answers.puk, QStringLiteral("87654321"));
    EXPECT_EQ(answers.passwordAbort, 0);
    EXPECT_EQ(answers.password, QStringLiteral("backup secret"));
}

TEST_F(QuestionDialogsAcrossThreadsTest, EscapeAbortsAndLeavesTheStringsUntouched)
{
    // An aborted question does not stop the worker: it asks all three, and each sets its own flag.
    ScopedModalHandler handler(AnswerInsideExec(PressEscape));
    const Answers answers = AskFromWorker(view_);
    EXPECT_EQ(answers.pinAbort, 1);
    EXPECT_EQ(answers.pin, QStringLiteral("untouched"));
    EXPECT_EQ(answers.pukAbort, 1);
    EXPECT_EQ(answers.newPin, QStringLiteral("untouched"));
    EXPECT_EQ(answers.puk, QStringLiteral("untouched"));
    EXPECT_EQ(answers.passwordAbort, 1);
    EXPECT_EQ(answers.password, QStringLiteral("untouched"));
}

} // namespace

#include "QuestionDialogsAcrossThreadsTest.moc"
