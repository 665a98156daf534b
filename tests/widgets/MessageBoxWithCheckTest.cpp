/*
 * Checks MessageBoxWithCheck, a dialog with a row of buttons and a list of check boxes, where Ok
 * is enabled only while the required boxes are checked. The helpers reach the child widgets by
 * object name, so renaming those in the form breaks these tests. Answers are given inside the
 * dialog's real exec(): a modal handler is installed, RunModal starts the box, and a queued click,
 * Escape or close request ends it. Running the same box again is part of what is tested.
 */
#include "widgets/MessageBoxWithCheck.h"

#include "tests/support/TestLog.h"
#include "tests/widgets/ModalAnswers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

#include <utility>

namespace {

const QString VkrSheet = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/VKR/MessageBoxWithCheck.qss");
// Which text is required is not decided by its wording but by the second argument of
// PushBackCheckBox: false makes a box required, true optional.
const QString Required = QStringLiteral("I have read the instructions");
const QString Optional = QStringLiteral("Do not show this message again");

std::unique_ptr<MessageBoxWithCheck> MakeBox(QMessageBox::StandardButtons buttons)
{
    return std::make_unique<MessageBoxWithCheck>(VkrSheet, QMessageBox::Question, "Title", "Text", buttons);
}

// The buttons of the row, left to right.
QList<QAbstractButton*> Buttons(QDialog& box)
{
    QList<QAbstractButton*> buttons;
    auto* row = box.findChild<QHBoxLayout*>("horizontalLayoutButtons");
    // Without the named layout the list is empty. A layout item that is no button is added as
    // null, so an index here is also the position in the row.
    for (int i = 0; row != nullptr && i < row->count(); ++i)
        buttons.append(qobject_cast<QAbstractButton*>(row->itemAt(i)->widget()));
    return buttons;
}

QListWidget& List(QDialog& box)
{
    return *box.findChild<QListWidget*>("listWidget");
}

QListWidgetItem& Item(QDialog& box, const QString& text)
{
    // first() needs a match, so the text must have been pushed before.
    return *List(box).findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).first();
}

int ClickAt(MessageBoxWithCheck& box, int index)
{
    // The handler has to stay alive until RunModal returns, because the click fires within that
    // call. The button must be enabled: click() does nothing on a disabled one, and exec() would
    // go on waiting.
    ScopedModalHandler handler(AnswerInsideExec([index](QDialog& dialog) { Buttons(dialog).at(index)->click(); }));
    return RunModal(box);
}

TEST(MessageBoxWithCheckTest, ShowsTitleTextIconAndTheEditionSheet)
{
    auto box = MakeBox(QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Title"));
    EXPECT_EQ(box->findChild<QLabel*>("labelMainText")->text(), QStringLiteral("Text"));
    // isHidden() and not isVisible(), which would be false for any label here, as the box is never
    // shown.
    EXPECT_TRUE(box->findChild<QLabel*>("labelDetailedText")->isHidden());
    // The mask leaves only the window type, so hints such as a title bar or close button do not
    // affect the comparison.
    EXPECT_EQ(box->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    auto* icon = box->findChild<QLabel*>("labelIcon");
    const QPixmap pixmap = icon->pixmap(Qt::ReturnByValue);
    EXPECT_FALSE(pixmap.isNull());
    EXPECT_EQ(icon->maximumSize(), pixmap.size());
    EXPECT_TRUE(box->styleSheet().contains("CheckBox-Check.png"));
}

TEST(MessageBoxWithCheckTest, TheDetailedTextShowsOnlyWhenItHasCharacters)
{
    auto box = MakeBox(QMessageBox::Ok);
    const QLabel* label = box->findChild<QLabel*>("labelDetailedText");
    // The steps run on one box, so the third proves that an emptied text hides the label again. A
    // single space counts as text.
    const std::pair<QString, bool> steps[] = { { "", false }, { "Details", true }, { "", false }, { " ", true } };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.first.toStdString());
        box->SetDetailedText(step.first);
        EXPECT_EQ(label->text(), step.first);
        EXPECT_EQ(!label->isHidden(), step.second);
    }
}

TEST(MessageBoxWithCheckTest, WithoutButtonsOnlyEscapeOrTheTitleBarEndItWithZero)
{
    auto box = MakeBox(QMessageBox::NoButton);
    EXPECT_TRUE(Buttons(*box).isEmpty());
    // Searches the whole box, so a button outside the row would be found as well.
    EXPECT_TRUE(box->findChildren<QAbstractButton*>().isEmpty());
    for (const auto& answer : { PressEscape, CloseFromTitleBar }) {
        ScopedModalHandler handler(AnswerInsideExec(answer));
        EXPECT_EQ(RunModal(*box), 0);
    }
}

TEST(MessageBoxWithCheckTest, OkFollowsTheRequiredBoxesOnly)
{
    auto box = MakeBox(QMessageBox::Ok | QMessageBox::Cancel);
    box->PushBackCheckBox(Required, false);
    box->PushBackCheckBox(Optional, true);
    QAbstractButton* ok = Buttons(*box).at(0);
    QAbstractButton* cancel = Buttons(*box).at(1);
    EXPECT_EQ(box->GetCheckBoxStatusByText(Required), Qt::Unchecked);
    EXPECT_EQ(box->GetCheckBoxStatusByText(Optional), Qt::Unchecked);

    // The steps build on each other: the optional box checked alone leaves Ok disabled, the
    // required one enables it, and unchecking the optional one changes nothing. The last step
    // checks the required box again so that Ok can be clicked below.
    const struct {
        const QString& box;
        Qt::CheckState state;
        bool okEnabled;
    } steps[] = {
        { Optional, Qt::Checked, false },
        { Required, Qt::Checked, true },
        { Optional, Qt::Unchecked, true },
        { Required, Qt::Unchecked, false },
        { Required, Qt::Checked, true },
    };
    for (const auto& step : steps) {
        Item(*box, step.box).setCheckState(step.state);
        EXPECT_EQ(ok->isEnabled(), step.okEnabled) << step.box.toStdString() << ' ' << step.state;
        EXPECT_TRUE(cancel->isEnabled());
    }
    EXPECT_EQ(ClickAt(*box, 0), int(QMessageBox::Ok));
    // The states stay readable after exec().
    EXPECT_EQ(box->GetCheckBoxStatusByText(Required), Qt::Checked);
    EXPECT_EQ(box->GetCheckBoxStatusByText(Optional), Qt::Unchecked);
    // The box has already ended with Ok once; a second run must return the new answer and not the
    // earlier one.
    EXPECT_EQ(ClickAt(*box, 1), int(QMessageBox::Cancel));
}

TEST(MessageBoxWithCheckTest, OnlyOptionalBoxesLeaveOkEnabled)
{
    auto box = MakeBox(QMessageBox::Ok);
    QAbstractButton* ok = Buttons(*box).at(0);
    EXPECT_TRUE(ok->isEnabled());
    // Ok starts enabled as nothing is required yet, and must stay so after the push, the check and
    // the uncheck.
    box->PushBackCheckBox(Optional, true);
    EXPECT_TRUE(ok->isEnabled());
    Item(*box, Optional).setCheckState(Qt::Checked);
    EXPECT_TRUE(ok->isEnabled());
    Item(*box, Optional).setCheckState(Qt::Unchecked);
    EXPECT_TRUE(ok->isEnabled());
}

TEST(MessageBoxWithCheckTest, ButtonsStandInFlagOrderAndReturnTheirFlags)
{
    // No is named first but stands second: the row goes by flag value, Yes being 0x4000 and No
    // 0x10000.
    auto yesNo = MakeBox(QMessageBox::No | QMessageBox::Yes);
    yesNo->PushBackCheckBox(Optional, true);
    EXPECT_EQ(ClickAt(*yesNo, 0), 0x4000);
    EXPECT_EQ(ClickAt(*yesNo, 1), 0x10000);
    {
        ScopedModalHandler handler(AnswerInsideExec(PressEscape));
        // Escape gives 0 and not the flag of No.
        EXPECT_EQ(RunModal(*yesNo), 0);
    }

    // Again the order goes by value, so Ok (0x400) stands before Apply (0x2000000), and new texts
    // change neither the order nor the returned flags.
    auto okApply = MakeBox(QMessageBox::Apply | QMessageBox::Ok);
    okApply->SetButtonText(QMessageBox::Ok, "Continue");
    okApply->SetButtonText(QMessageBox::Apply, "Change folder");
    const auto buttons = Buttons(*okApply);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons.at(0)->text(), QStringLiteral("Continue"));
    EXPECT_EQ(buttons.at(1)->text(), QStringLiteral("Change folder"));
    EXPECT_EQ(ClickAt(*okApply, 0), int(QMessageBox::Ok));
    EXPECT_EQ(ClickAt(*okApply, 1), int(QMessageBox::Apply));
}

TEST(MessageBoxWithCheckTest, SetButtonTextRenamesTheLowestFlagOrThrows)
{
    auto box = MakeBox(QMessageBox::Ok | QMessageBox::Cancel);
    const QString cancelText = Buttons(*box).at(1)->text();
    // The two flags together are 0x400400; the lowest set bit is Ok's 0x400, so Ok is renamed and
    // Cancel keeps its text.
    box->SetButtonText(QMessageBox::StandardButton(int(QMessageBox::Ok | QMessageBox::Cancel)), "Go");
    EXPECT_EQ(Buttons(*box).at(0)->text(), QStringLiteral("Go"));
    EXPECT_EQ(Buttons(*box).at(1)->text(), cancelText);

    // Help is a real flag that this box was not given, and NoButton has no bit set; both must end
    // in the same error.
    for (auto missing : { QMessageBox::Help, QMessageBox::NoButton }) {
        try {
            box->SetButtonText(missing, "Help me");
            ADD_FAILURE() << "no error for " << missing;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Button not found");
        }
    }
}

TEST(MessageBoxWithCheckTest, DuplicateAndUnknownTextsThrowAndLog)
{
    TestLog log("message-box-with-check");
    auto box = MakeBox(QMessageBox::Ok);
    box->PushBackCheckBox(Optional, true);
    box->PushBackCheckBox(Optional.toUpper(), false); // differs in case only: a new box
    ASSERT_EQ(List(*box).count(), 2);

    // The text alone makes a duplicate: the second push fails whether it asks for an optional or a
    // required box.
    for (bool optional : { true, false }) {
        try {
            box->PushBackCheckBox(Optional, optional);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(
                std::string(error.what()), "CheckBox with text \"" + Optional.toStdString() + "\" have been already pushed");
        }
    }
    // Still the two rows from before, so a refused push leaves nothing behind in the list.
    EXPECT_EQ(List(*box).count(), 2);
    // Two log lines, one for each refused push of the loop.
    EXPECT_EQ(log.Count("Function: MessageBoxWithCheck::PushBackCheckBox, ERROR: CheckBox with text \"" + Optional.toStdString()
                  + "\" have been already pushed"),
        2u);
    // The pushed upper-case box is required: Ok waits for it.
    EXPECT_FALSE(Buttons(*box).at(0)->isEnabled());

    // The inner catch compares the message and throws again, so that EXPECT_THROW still sees the
    // exception and fails if there was none.
    EXPECT_THROW(
        {
            try {
                box->GetCheckBoxStatusByText("missing");
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "CheckBox with text \"missing\" is not found");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(log.Count("Function: MessageBoxWithCheck::GetCheckBoxStatusByText, ERROR: CheckBox with text "
                        "\"missing\" is not found"),
        1u);
}

TEST(MessageBoxWithCheckTest, ListHeightFollowsTheRows)
{
    auto box = MakeBox(QMessageBox::Ok);
    QListWidget& list = List(*box);
    // The height of the empty list is not a base for the sum: the first row replaces the 30 with
    // its own height, and later rows add theirs.
    EXPECT_EQ(list.maximumHeight(), 30);
    int expected = 0;
    for (const QString text : { "first", "second", "third" }) {
        box->PushBackCheckBox(text, true);
        expected += list.sizeHintForRow(list.count() - 1);
        // A hint of zero would let the height comparison pass without the list growing.
        EXPECT_GT(list.sizeHintForRow(list.count() - 1), 0);
        EXPECT_EQ(list.maximumHeight(), expected) << text.toStdString();
    }
}

TEST(MessageBoxWithCheckTest, BothKindsOfBoxesAreDeletedOnce)
{
    auto box = MakeBox(QMessageBox::Ok | QMessageBox::Cancel);
    box->PushBackCheckBox("required one", false);
    box->PushBackCheckBox("optional one", true);
    box->PushBackCheckBox("required two", false);
    // QPointer turns null when its object is destroyed, which shows that the list went together
    // with the box.
    QPointer<QListWidget> list = &List(*box);
    box.reset(); // AddressSanitizer reports a double delete here
    EXPECT_TRUE(list.isNull());
}

} // namespace
