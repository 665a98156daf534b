/*
 * Checks the case information dialog: its form, the record that goes in and comes out, the length
 * limits and the ways to close it. Most tests pass a record and a table of column lengths to
 * SetCaseInfo, act on the fields and read the result with GetCaseInfo. Limits count UTF-16 units
 * and apply to stored, typed and committed text. Tests of closing run the real exec() through the
 * modal seam, with their input scheduled to arrive inside its event loop.
 */
#include "widgets/CaseInfoDialogWidget.h"

#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <functional>

namespace {

const QString SheetRoot = QStringLiteral(":/VelmoraKR/Resources/Stylesheets/");

// The fifteen fields in the record's order, with their columns.
const char* const Columns[] = { "CASE_NUMBER", "EVIDENCE_NUMBER", "COMPANY", "DEVICE_INFORMATION", "EXAMINER", "ADDRESS1",
    "ADDRESS2", "CITY", "STATE", "ZIP", "COUNTRY", "PHONE", "FAX", "EMAIL", "EXAMINERINFO" };

// Flattens a record into a list, so that two records compare in one expectation and a loop can
// visit all the fields.
QStringList Texts(const Model::CaseInfo& info)
{
    return { info.caseNumber, info.evidenceNumber, info.company, info.deviceInformation, info.examiner, info.address1,
        info.address2, info.city, info.state, info.zip, info.country, info.phone, info.fax, info.email, info.examinerNotes };
}

// Filled by position, so the values must follow the order of the record's members. They all
// differ, which makes two swapped fields show up in a comparison.
Model::CaseInfo SampleInfo()
{
    return { "2026-17", "EV-4", "Agency", "Phone", "J. Doe", "Main St 1", "Floor 2", "Springfield", "IL", "62701", "USA",
        "555-0100", "555-0101", "doe@example.org", "Seized on site." };
}

// Holds a dialog and a limit of 100 units for every column. The limits take effect only when a
// test passes them to SetCaseInfo.
class CaseInfoDialogWidgetTest : public ::testing::Test {
protected:
    CaseInfoDialogWidgetTest()
    {
        for (const char* column : Columns)
            lengths_.insert(column, 100);
    }

    // The object name says line edit, but this field and the notes are QTextEdit widgets and must
    // be looked up by that type.
    QTextEdit* DeviceInfo() { return dialog_.findChild<QTextEdit*>("lineEditDeviceInfo"); }
    QTextEdit* Notes() { return dialog_.findChild<QTextEdit*>("lineEditNotes"); }
    QPushButton* Button(const char* name) { return dialog_.findChild<QPushButton*>(name); }

    // Runs the dialog's real exec() with the given input scheduled; returns exec()'s result.
    int RunWith(const std::function<void()>& input)
    {
        ScopedModalHandler answer([&](QDialog& shown) {
            // Queued before exec() because exec() blocks; the zero timer fires once its event loop
            // runs. The input has to close the dialog, or exec() does not return.
            QTimer::singleShot(0, &shown, input);
            return shown.exec();
        });
        return RunModal(dialog_);
    }

    CaseInfoDialogWidget dialog_ { SheetRoot + "VKR/CaseInfoDialogWidget.qss" };
    QHash<QString, int> lengths_;
};

TEST_F(CaseInfoDialogWidgetTest, IsAToolWindowWithBuddiesAndItsSheet)
{
    // Asks for an ordinary window on purpose: the dialog must be a tool window whatever flag it is
    // given.
    const CaseInfoDialogWidget other(SheetRoot + "Quenfel/CaseInfoDialogWidget.qss", Qt::Window);
    EXPECT_EQ(other.windowType(), Qt::Tool);
    EXPECT_TRUE(other.styleSheet().contains("rgb(216, 216, 216)"));
    EXPECT_TRUE(dialog_.styleSheet().contains("rgba(70, 70, 70, 255)"));
    // A sheet that cannot be found leaves the dialog unstyled and does not stop its construction.
    EXPECT_TRUE(CaseInfoDialogWidget("no such file").styleSheet().isEmpty());

    const auto labels = dialog_.findChildren<QLabel*>();
    EXPECT_EQ(labels.size(), 15);
    for (QLabel* label : labels) {
        // The labels of the two text edits have no buddy; the other thirteen of the fifteen must
        // point to a line edit.
        const bool forTextEdit = label->objectName() == "labelDeviceInformation" || label->objectName() == "labelNotes";
        EXPECT_EQ(label->buddy() == nullptr, forTextEdit) << label->objectName().toStdString();
        if (label->buddy()) {
            EXPECT_TRUE(qobject_cast<QLineEdit*>(label->buddy()));
        }
    }
    // Device information may hold formatted text, while the notes take plain text only.
    EXPECT_TRUE(DeviceInfo()->acceptRichText());
    EXPECT_FALSE(Notes()->acceptRichText());
}

TEST_F(CaseInfoDialogWidgetTest, TabOrderFollowsTheForm)
{
    const QStringList expected { "lineEditCaseNumber", "lineEvidenceNumber", "lineEditCompany", "lineEditDeviceInfo",
        "lineEditExaminer", "lineEdit_Adress1", "lineEdit_Adress2", "lineEditCountry", "lineEdit_City", "lineEditState",
        "lineEditPhone", "lineEditZip", "lineEditFax", "lineEditEMail", "lineEditNotes", "pushButtonSaveCaseInfo",
        "pushButtonCancelCaseInfo", "pushButtonClear" };
    // The focus chain is a ring, so the walk ends when it is back at the first field. Widgets that
    // are not in the expected list, such as inner parts of the fields, are passed over.
    QStringList order;
    QWidget* widget = dialog_.findChild<QWidget*>(expected.first());
    do {
        if (expected.contains(widget->objectName()))
            order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget->objectName() != expected.first());
    EXPECT_EQ(order, expected);
}

TEST_F(CaseInfoDialogWidgetTest, RecordComesBackAsStoredWithinTheLimits)
{
    dialog_.SetCaseInfo(SampleInfo(), lengths_);
    EXPECT_EQ(Texts(dialog_.GetCaseInfo()), Texts(SampleInfo()));
    // The limit also reaches the line edits themselves, so typing is bounded as well as loading.
    for (QLineEdit* field : dialog_.findChildren<QLineEdit*>())
        EXPECT_EQ(field->maxLength(), 100) << field->objectName().toStdString();

    // Plain texts stay as they are, also where they look like markup.
    Model::CaseInfo info;
    info.deviceInformation = "a < b and c > d";
    info.examinerNotes = "<b>not bold</b>\nsecond line";
    dialog_.SetCaseInfo(info, lengths_);
    EXPECT_EQ(dialog_.GetCaseInfo().deviceInformation, info.deviceInformation);
    EXPECT_EQ(dialog_.GetCaseInfo().examinerNotes, info.examinerNotes);

    // An empty record must wipe what the previous one left in the same dialog.
    dialog_.SetCaseInfo(Model::CaseInfo(), lengths_);
    for (const QString& text : Texts(dialog_.GetCaseInfo()))
        EXPECT_TRUE(text.isEmpty());
}

// Of 150 stored units the first 100 remain. The cut already shows in the field and is not made
// only when the record is read back.
TEST_F(CaseInfoDialogWidgetTest, LongerStoredDeviceTextIsCutToItsLimit)
{
    Model::CaseInfo info;
    info.deviceInformation = QString(150, 'd');
    dialog_.SetCaseInfo(info, lengths_);
    EXPECT_EQ(DeviceInfo()->toPlainText(), QString(100, 'd'));
    EXPECT_EQ(dialog_.GetCaseInfo().deviceInformation, QString(100, 'd'));
}

TEST_F(CaseInfoDialogWidgetTest, ACharacterBeyondTheBasicPlaneIsKeptWholeOrDroppedWholeAtTheLimit)
{
    // Two UTF-16 units: it fits after 98 units of a 100-unit field, not after 99.
    const QString wide = QString::fromUcs4(U"\U0001F600");
    // Commits the text as one piece, like an input method, so that both units of the character
    // arrive together.
    const auto type = [](QWidget* field, const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(field, &event);
    };
    const auto caseNumber = [this] { return dialog_.GetCaseInfo().caseNumber; };
    const auto notes = [this] { return dialog_.GetCaseInfo().examinerNotes; };
    // The same two lengths are tried on a line edit and a text edit, each once with a stored
    // record and once with input at the end of the text.
    const struct {
        const char* name;
        std::function<void(const QString&)> enter;
        std::function<QString()> kept;
    } cases[] = {
        { "stored line",
            [this](const QString& text) {
                Model::CaseInfo info;
                info.caseNumber = text;
                dialog_.SetCaseInfo(info, lengths_);
            },
            caseNumber },
        { "stored text",
            [this](const QString& text) {
                Model::CaseInfo info;
                info.examinerNotes = text;
                dialog_.SetCaseInfo(info, lengths_);
            },
            notes },
        { "typed line",
            [&](const QString& text) {
                dialog_.SetCaseInfo(Model::CaseInfo(), lengths_);
                QLineEdit* field = dialog_.findChild<QLineEdit*>("lineEditCaseNumber");
                // Takes off the character's two units, leaving 99 or 98 letters, and then enters
                // the character as input.
                field->setText(text.left(text.size() - 2));
                type(field, wide);
            },
            caseNumber },
        { "typed text",
            [&](const QString& text) {
                dialog_.SetCaseInfo(Model::CaseInfo(), lengths_);
                Notes()->setPlainText(text.left(text.size() - 2));
                // setPlainText() leaves the cursor at the start, and the character has to go after
                // the letters.
                Notes()->moveCursor(QTextCursor::End);
                type(Notes(), wide);
            },
            notes },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 99 and 2 make 101 units. A plain cut at 100 would keep half of the pair, so the whole
        // character has to go.
        c.enter(QString(99, 'a') + wide);
        EXPECT_EQ(c.kept(), QString(99, 'a'));
        // 98 and 2 make exactly 100, which still fits.
        c.enter(QString(98, 'a') + wide);
        EXPECT_EQ(c.kept(), QString(98, 'a') + wide);
    }
}

TEST_F(CaseInfoDialogWidgetTest, CharacterBeyondTheNotesLimitDisappearsAndTheCursorStaysAtTheEnd)
{
    Model::CaseInfo info;
    info.examinerNotes = QString(99, 'n');
    dialog_.SetCaseInfo(info, lengths_);
    Notes()->moveCursor(QTextCursor::End);
    // The x becomes unit 100 and stays; the y would be unit 101 and disappears.
    QTest::keyClicks(Notes(), "xy");
    EXPECT_EQ(Notes()->toPlainText(), QString(99, 'n') + 'x');
    EXPECT_EQ(Notes()->textCursor().position(), 100);
    QTest::keyClicks(Notes(), "z");
    // A further key at the full length must not move the cursor back or to the start.
    EXPECT_EQ(Notes()->textCursor().position(), 100);
}

TEST_F(CaseInfoDialogWidgetTest, PastedFormattedTextShowsFormattedAndReturnsPlain)
{
    dialog_.SetCaseInfo(Model::CaseInfo(), lengths_);
    auto* data = new QMimeData;
    data->setHtml("<b>bold</b> text");
    data->setText("bold text");
    // The clipboard takes ownership of the data, so the test does not delete it.
    QApplication::clipboard()->setMimeData(data);
    DeviceInfo()->paste();
    QTextCursor cursor(DeviceInfo()->document());
    // The format read at a cursor is that of the character before it, here the o of the bold word.
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(dialog_.GetCaseInfo().deviceInformation, QStringLiteral("bold text"));
}

TEST_F(CaseInfoDialogWidgetTest, MissingLengthsLeaveTheirFieldsWhole)
{
    // Removed before SetCaseInfo, so these two columns have no limit to look up. That must mean no
    // cut, not a limit of zero.
    lengths_.remove("CITY");
    lengths_.remove("EXAMINERINFO");
    Model::CaseInfo info;
    info.city = QString(150, 'c');
    info.examinerNotes = QString(300, 'n');
    dialog_.SetCaseInfo(info, lengths_);
    EXPECT_EQ(dialog_.GetCaseInfo().city, info.city);
    // Without an entry the line edit allows 2048 units, ample for the 150 stored here.
    EXPECT_EQ(dialog_.findChild<QLineEdit*>("lineEdit_City")->maxLength(), 2048);
    EXPECT_EQ(dialog_.GetCaseInfo().examinerNotes, info.examinerNotes);
    Notes()->moveCursor(QTextCursor::End);
    // Typing is not limited either: the 300 units grow to 304.
    QTest::keyClicks(Notes(), "more");
    EXPECT_EQ(dialog_.GetCaseInfo().examinerNotes, info.examinerNotes + "more");
}

TEST_F(CaseInfoDialogWidgetTest, ClearAllEmptiesEveryFieldAndCancelRejects)
{
    dialog_.SetCaseInfo(SampleInfo(), lengths_);
    const int result = RunWith([this] {
        Button("pushButtonClear")->click();
        // Clearing leaves the dialog open, so the emptied fields can be seen before anything is
        // saved or cancelled.
        EXPECT_TRUE(dialog_.isVisible());
        for (const QString& text : Texts(dialog_.GetCaseInfo()))
            EXPECT_TRUE(text.isEmpty());
        // Also ends exec(), which would otherwise keep running.
        Button("pushButtonCancelCaseInfo")->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(CaseInfoDialogWidgetTest, SaveAccepts)
{
    // No record was set, so saving is accepted with empty fields too.
    EXPECT_EQ(RunWith([this] { Button("pushButtonSaveCaseInfo")->click(); }), QDialog::Accepted);
}

TEST_F(CaseInfoDialogWidgetTest, EnterInAFieldKeepsTheDialogOpenAndEscapeRejects)
{
    dialog_.SetCaseInfo(SampleInfo(), lengths_);
    const int result = RunWith([this] {
        auto* field = dialog_.findChild<QLineEdit*>("lineEditCompany");
        // In a QDialog, Return and Enter in a line edit can press a default button; here neither
        // may close the form.
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        EXPECT_TRUE(dialog_.isVisible());
        Notes()->moveCursor(QTextCursor::End);
        // In the notes the key belongs to the text and adds a line break, which the last
        // expectation finds.
        QTest::keyClick(Notes(), Qt::Key_Return);
        EXPECT_TRUE(dialog_.isVisible());
        QTest::keyClick(field, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // The fields can still be read after exec() has returned, even though the dialog was rejected.
    EXPECT_EQ(dialog_.GetCaseInfo().examinerNotes, SampleInfo().examinerNotes + "\n");
}

} // namespace
