/*
 * Types into a search field in a real, active window and checks its word completion, its hint
 * text, the keys that start a search and the word list behind it. Keys sent to the window reach
 * the open popup first and the field otherwise, so whether the popup is open decides what Return,
 * Backspace or Escape does. Tests therefore focus the field, type, check the popup, and only then
 * press the key in question. The expected words come from the list resource itself, and the last
 * tests check how a list is loaded and the order the completer depends on.
 */
#include "widgets/SearchTextEdit.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString WordListPath = QStringLiteral(":/VelmoraKR/Resources/Words/words.txt");
const QString Hint = QStringLiteral("Search Text");

// Reads the resource directly and not through LoadWordList, so a loading error cannot slip into
// the expectation as well. The list ends with a line break, and SkipEmptyParts drops the empty
// part after it.
QStringList WordsOfTheList()
{
    QFile file(WordListPath);
    // EXPECT and not ASSERT, because a fatal assertion can stand only in a function returning
    // void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QStringList Rows(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows.append(model.index(row, 0).data().toString());
    return rows;
}

// The field in a window as the main window holds it, with a second field to move the focus to. Keys go through
// the window, as the window system delivers them: to the completer's popup while it is open, else to the
// focused field.
class SearchTextEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(field_);
        layout->addWidget(other_);
        // The main window's form puts the translated hint in.
        field_->setText(Hint);
        // The focus starts in the other field, so the hint is still in place and the first Focus()
        // is a real change of focus.
        other_->setFocus();
        window_.show();
        window_.activateWindow();
        // Focus and popups depend on the window being active, so nothing is typed before it is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    void Focus() { field_->setFocus(Qt::TabFocusReason); }

    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(window_.windowHandle(), *c);
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window_.windowHandle(), key, modifiers);
    }

    // Sends the letter's press and release with Alt as their modifier but no event for the Alt key
    // itself.
    void AltLetter(Qt::Key key, const char* text)
    {
        QTest::simulateEvent(window_.windowHandle(), true, key, Qt::AltModifier, QString::fromLatin1(text), false);
        QTest::simulateEvent(window_.windowHandle(), false, key, Qt::AltModifier, QString::fromLatin1(text), false);
    }

    bool PopupShown() const { return field_->completer()->popup()->isVisible(); }
    // The popup shows the completer's filtered model, so these are the matching words only, in the
    // order shown.
    QStringList Offered() const { return Rows(*field_->completer()->popup()->model()); }

    QWidget window_;
    // The window owns both fields as their parent and deletes them.
    SearchTextEdit* field_ = new SearchTextEdit(&window_);
    QLineEdit* other_ = new QLineEdit(&window_);
};

TEST_F(SearchTextEditTest, TwoTypedLettersOfferEveryWordOfTheListBeginningWithThemInAnyCase)
{
    Focus();
    Type("a");
    // One letter is too few to open the popup; the second one opens it.
    EXPECT_FALSE(PopupShown());
    Type("b");
    ASSERT_TRUE(PopupShown());
    QStringList expected;
    // Collected in the list's own order, so the comparison covers the order of the offered words
    // as well as their number.
    for (const QString& word : WordsOfTheList()) {
        if (word.startsWith(QStringLiteral("ab"), Qt::CaseInsensitive))
            expected.append(word);
    }
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(Offered(), expected);
    EXPECT_FALSE(field_->completer()->popup()->currentIndex().isValid()) << "no entry is highlighted at first";
    EXPECT_EQ(field_->text(), QStringLiteral("ab"));

    // Upper case finds the same words.
    field_->clear();
    Type("AB");
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(Offered(), expected);
}

TEST_F(SearchTextEditTest, AnEndOfWordCharacterOrAnAltCombinationHidesThePopup)
{
    const struct {
        const char* name;
        std::function<void()> key;
    } cases[] = {
        { "'.'", [this] { Type("."); } },
        { "'-'", [this] { Type("-"); } },
        { "'\"'", [this] { Type("\""); } },
        { "'\\'", [this] { Type("\\"); } },
        // Only the letter's own event, so that the bare Alt key's event (which carries no text) does not hide it
        // first; "abo" alone would be completed.
        { "Alt+O", [this] { AltLetter(Qt::Key_O, "o"); } },
    };
    Focus();
    for (const auto& c : cases) {
        // Starts each case from an empty field, so that "ab" opens the popup anew.
        field_->clear();
        Type("ab");
        ASSERT_TRUE(PopupShown()) << c.name;
        c.key();
        EXPECT_FALSE(PopupShown()) << c.name;
    }
}

TEST_F(SearchTextEditTest, AWordLetterAfterANonWordCharacterStillCompletesTheWholeText)
{
    Focus();
    Type("ab.");
    EXPECT_FALSE(PopupShown());
    Type("a");
    // The prefix is the whole text, and no word begins with "ab.a".
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(field_->text(), QStringLiteral("ab.a"));
}

TEST_F(SearchTextEditTest, ControlEShowsTheCompletionsWithoutChangingTheText)
{
    Focus();
    Type("ab");
    // Escape closes the popup and leaves "ab" in the field, so the popup seen later can only come
    // from Control+E.
    Press(Qt::Key_Escape);
    ASSERT_FALSE(PopupShown());
    Press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(Offered().contains(QStringLiteral("about")));
    EXPECT_EQ(field_->text(), QStringLiteral("ab"));
}

TEST_F(SearchTextEditTest, ReturnWithThePopupHiddenAsksForTheSearchOnceAndKeepsTheText)
{
    QSignalSpy search(field_, &SearchTextEdit::signalOnStartSearch);
    Focus();
    // The full stop hides the popup; with it open, Return would go to the popup and not to the
    // field.
    Type("ab.");
    ASSERT_FALSE(PopupShown());
    Press(Qt::Key_Return);
    EXPECT_EQ(search.count(), 1);
    EXPECT_EQ(field_->text(), QStringLiteral("ab."));
    // The keypad's Enter is a key code of its own, so it is tried apart from Return and must add
    // exactly one more request.
    Press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(search.count(), 2);
    EXPECT_EQ(field_->text(), QStringLiteral("ab."));
}

TEST_F(SearchTextEditTest, ReturnOnAHighlightedEntryCompletesTheTextAndAsksForNoSearch)
{
    QSignalSpy search(field_, &SearchTextEdit::signalOnStartSearch);
    // The base class's signal is watched too, because the popup could pass Return on to the field
    // after completing.
    QSignalSpy fieldsReturn(field_, &QLineEdit::returnPressed);
    Focus();
    Type("ab");
    ASSERT_TRUE(PopupShown());
    const QString first = Offered().value(0);
    // With no entry highlighted at first, one Down lands on row 0, the word remembered above.
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(field_->text(), first);
    EXPECT_EQ(search.count(), 0);
    EXPECT_EQ(fieldsReturn.count(), 0) << "the popup's key reached the field";
}

// The window system sends a click beside the open popup to the popup; the one click on the magnifier beside the
// field, as the main window's tool bar has it, still reaches it.
TEST(SearchTextEditMagnifierTest, AClickOnTheButtonBesideTheOpenPopupClosesItAndClicksTheButton)
{
    QWidget bar;
    auto* layout = new QHBoxLayout(&bar);
    auto* field = new SearchTextEdit(&bar);
    auto* magnifier = new QPushButton(QStringLiteral("Search"), &bar);
    layout->addWidget(field);
    layout->addWidget(magnifier);
    bar.show();
    bar.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&bar));
    field->setFocus(Qt::TabFocusReason);
    QSignalSpy clicked(magnifier, &QPushButton::clicked);
    QAbstractItemView* popup = field->completer()->popup();
    const auto typeAb = [&bar] {
        QTest::keyClick(bar.windowHandle(), 'a');
        QTest::keyClick(bar.windowHandle(), 'b');
    };
    typeAb();
    ASSERT_TRUE(popup->isVisible());
    // If the popup covered the button, the click would choose an entry and the test would prove
    // nothing.
    ASSERT_FALSE(popup->geometry().contains(magnifier->mapToGlobal(magnifier->rect().center())));
    // Sent to the window at the button's position, so that Qt routes it by way of the open popup;
    // a click sent to the button itself would bypass that.
    QTest::mouseClick(bar.windowHandle(), Qt::LeftButton, Qt::NoModifier, magnifier->mapTo(&bar, magnifier->rect().center()));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(clicked.count(), 1);
    // A press without its release would leave the button down, so both halves of the click have
    // arrived.
    EXPECT_FALSE(magnifier->isDown());
    EXPECT_EQ(field->text(), QStringLiteral("ab"));

    // A click on one of the popup's entries still chooses it.
    field->setFocus(Qt::TabFocusReason);
    // Without this, the "ab" left from the first part would grow to "abab", not a beginning that
    // opens the popup on the same words.
    field->clear();
    typeAb();
    ASSERT_TRUE(popup->isVisible());
    const QString first = popup->model()->index(0, 0).data().toString();
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, popup->visualRect(popup->model()->index(0, 0)).center());
    EXPECT_EQ(field->text(), first);
    // Still the one click from before: choosing an entry does not reach the button.
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(SearchTextEditTest, AChosenWordIsAppendedToTheTypedTextInItsOwnCase)
{
    Focus();
    Type("AB");
    ASSERT_TRUE(PopupShown());
    const int about = Offered().indexOf(QStringLiteral("about"));
    ASSERT_GE(about, 0);
    // Nothing is highlighted at first, so row 0 takes one Down and row n takes n + 1, hence the
    // inclusive bound.
    for (int step = 0; step <= about; ++step)
        Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    // Only the missing end "out" is added to the typed "AB"; the list's own "ab" does not replace
    // it.
    EXPECT_EQ(field_->text(), QStringLiteral("ABout"));
}

TEST_F(SearchTextEditTest, BackspaceGoesToTheFieldWhileThePopupIsOpen)
{
    Focus();
    Type("abo");
    ASSERT_TRUE(PopupShown());
    Press(Qt::Key_Backspace);
    EXPECT_EQ(field_->text(), QStringLiteral("ab"));
    ASSERT_TRUE(PopupShown());
    // "absence" does not begin with "abo", so its presence shows that the words were looked up
    // again for the shortened text.
    EXPECT_TRUE(Offered().contains(QStringLiteral("absence")));
}

TEST_F(SearchTextEditTest, TheHintGoesOnFocusAndComesBackOnlyWhenTheFieldIsLeftEmpty)
{
    EXPECT_EQ(field_->text(), Hint);
    Focus();
    EXPECT_EQ(field_->text(), QString());
    // Left with nothing typed, the field takes its hint back; after "foo" below it must not.
    other_->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field_->text(), Hint);

    Focus();
    Type("foo");
    other_->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field_->text(), QStringLiteral("foo"));

    // The click that brings the focus back selects the whole text; the next one only places the cursor.
    QTest::mouseClick(field_, Qt::LeftButton, Qt::NoModifier, QPoint(4, field_->height() / 2));
    ASSERT_TRUE(field_->hasFocus());
    EXPECT_EQ(field_->selectedText(), QStringLiteral("foo"));
    QTest::mouseClick(field_, Qt::LeftButton, Qt::NoModifier, QPoint(4, field_->height() / 2));
    EXPECT_EQ(field_->selectedText(), QString());
    EXPECT_EQ(field_->text(), QStringLiteral("foo"));
}

TEST_F(SearchTextEditTest, ARightClickShowsNoMenu)
{
    QSignalSpy requested(field_, &QWidget::customContextMenuRequested);
    Focus();
    // Qt emits customContextMenuRequested only under the custom context menu policy, which also
    // keeps QLineEdit from opening its standard menu. The signal count proves that the event
    // arrived, so the absence of a menu means something.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(4, 4));
    QApplication::sendEvent(field_, &rightClick);
    EXPECT_EQ(requested.count(), 1) << "the request reached the field";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(SearchTextEditTest, AMissingWordListLeavesAWorkingFieldWithoutCompletions)
{
    QSignalSpy search(field_, &SearchTextEdit::signalOnStartSearch);
    QStringListModel* model = field_->LoadWordList(QStringLiteral("/nonexistent/words.txt"));
    // A file that cannot be read gives an empty model, not a null pointer, so callers can hand it
    // to the completer as it is.
    EXPECT_EQ(model->rowCount(), 0);
    // As its parent, the completer deletes the model when another one replaces it or when it is
    // destroyed itself.
    EXPECT_EQ(model->parent(), field_->completer());
    field_->completer()->setModel(model);
    Focus();
    Type("ab");
    EXPECT_FALSE(PopupShown());
    Press(Qt::Key_E, Qt::ControlModifier);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(field_->text(), QStringLiteral("ab"));
    Press(Qt::Key_Return);
    EXPECT_EQ(search.count(), 1);
}

// Each line is trimmed but keeps its place: in the first case the empty line and the line of
// blanks become two empty entries between "alpha" and "beta", and "gamma" counts without a line
// break.
TEST(SearchTextEditWordListTest, BlankLinesGiveEmptyEntriesAndTheLastLineNeedsNoLineBreak)
{
    const struct {
        const char* name;
        QByteArray content;
        QStringList entries;
    } cases[] = {
        { "blank CRLF line, line of blanks, last word unended", "alpha\r\n\r\n  \t \r\nbeta\r\ngamma",
            { "alpha", "", "", "beta", "gamma" } },
        { "LF lines and white space around words", " alpha \n\nbeta\t\n", { "alpha", "", "beta" } },
        { "empty file", "", {} },
    };
    const TempFolder folder;
    SearchTextEdit field;
    for (const auto& c : cases) {
        const QString path = folder.File(QStringLiteral("words.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.content);
        // Closing flushes the buffered bytes, so LoadWordList reads the complete file.
        file.close();
        EXPECT_EQ(field.LoadWordList(path)->stringList(), c.entries) << c.name;
    }
}

TEST(SearchTextEditWordListTest, TheProgramsListIsAsciiCrlfOneWordALineInQtsCaseInsensitiveOrder)
{
    QFile file(WordListPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    ASSERT_TRUE(content.endsWith("\r\n"));
    for (const char byte : content)
        ASSERT_TRUE(byte > 0) << "only ASCII";

    // Cuts off only the final line feed, so the split leaves no empty last part while the last
    // line keeps its carriage return: "a\r\nb\r\n" gives "a\r" and "b\r".
    const QList<QByteArray> lines = content.left(content.size() - 1).split('\n');
    QString previous;
    for (const QByteArray& line : lines) {
        ASSERT_TRUE(line.endsWith('\r')) << "a line break without carriage return after '" << previous.toStdString() << "'";
        const QString word = QString::fromLatin1(line.left(line.size() - 1));
        ASSERT_FALSE(word.isEmpty()) << "an empty line after '" << previous.toStdString() << "'";
        EXPECT_EQ(word, word.trimmed());
        EXPECT_FALSE(word.contains('\r'));
        if (!previous.isEmpty()) {
            // The completer's sorted-model search relies on this order; equal words in another case would be
            // ambiguous for it.
            EXPECT_LT(QString::compare(previous, word, Qt::CaseInsensitive), 0)
                << "'" << previous.toStdString() << "' before '" << word.toStdString() << "'";
        }
        previous = word;
    }
    EXPECT_GE(lines.size(), 1000);
    // A newly made field has already loaded this list, with one row for each line.
    EXPECT_EQ(SearchTextEdit().completer()->model()->rowCount(), lines.size());
}

} // namespace
