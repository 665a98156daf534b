/*
 * Exercises the dialog in which a bookmark's name and description are edited while the bookmarked
 * row is previewed. Each test gets a new dialog from the fixture and reaches its fields, Save
 * button and preview as child widgets, found by object name. A test fills the dialog through
 * SetBookmarkedItem or by changing the fields, then reads the outcome from the widgets, from
 * GetBookmarkData or, for closing, from the result of RunModal.
 */
#include "widgets/EditBookmarkDialogWidget.h"

#include "tests/support/StyleSheetCheck.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/widgets/ModalAnswers.h"
#include "widgets/BookmarkTableWidget.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

// A stored bookmark with a name, as the case model hands it over for editing.
Model::BookmarkData StoredBookmark(const QString& description = QStringLiteral("seen at the scene"))
{
    Model::BookmarkData data;
    data.name = QStringLiteral("Suspect's number");
    data.description = description;
    // The ids are filled in so that a test can see whether GetBookmarkData hands them back; it
    // compares them with those of a default BookmarkData.
    data.cellId = 12;
    data.rowId = 5;
    data.itemId = 3;
    data.bookmarkId = 7;
    return data;
}

// The one-row table the case model builds for a graphics item.
struct ItemTable {
    QTableWidget table { 1, 1 };
    ItemTable()
    {
        // The table takes ownership of its header items and cells, so nothing here has to delete
        // them.
        table.setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Item")));
        QPixmap picture(8, 8);
        picture.fill(Qt::red);
        table.setItem(0, 0, new QTableWidgetItem(QIcon(picture), QStringLiteral("IMG_0001.JPG")));
    }
};

// Members are initialised in the order they are declared, so dialog_ has to come before the
// references, which look up its children. The children belong to the dialog and live as long as it
// does. Renaming a widget in the form means changing the name here too.
class EditBookmarkDialogWidgetTest : public ::testing::Test {
protected:
    EditBookmarkDialogWidget dialog_ { nullptr, Qt::Tool };
    QLineEdit& name_ = *dialog_.findChild<QLineEdit*>("lineEditName");
    QTextEdit& details_ = *dialog_.findChild<QTextEdit*>("textEditDetails");
    QPushButton& save_ = *dialog_.findChild<QPushButton*>("pushButtonSave");
    BookmarkTableWidget& rowView_ = *dialog_.findChild<BookmarkTableWidget*>("tableWidgetRowView");
    ItemTable item_;
};

// The preview shows the item's captions and its whole row: its lines stand in full, with no scroll bar to reach them.
TEST_F(EditBookmarkDialogWidgetTest, ThePreviewShowsTheCaptionsAndTheWholeRow)
{
    QTableWidget row(1, 4);
    const QStringList captions = { "Status", "Number", "Sent", "Text" };
    // The line break in the last cell makes the row taller than one line, which is what the height
    // checks below rely on.
    const QStringList cells = { "read", "+4917012345601", "03/01/2024 08:15:00", "See you at nine.\nBring the keys." };
    for (int column = 0; column < 4; ++column) {
        row.setHorizontalHeaderItem(column, new QTableWidgetItem(captions[column]));
        row.setItem(0, column, new QTableWidgetItem(cells[column]));
    }
    dialog_.SetBookmarkedItem(&row, StoredBookmark());
    dialog_.show();
    // The layout settles the sizes when the window is shown, so heights and positions are measured
    // after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog_));
    EXPECT_FALSE(rowView_.horizontalHeader()->isHidden());
    EXPECT_FALSE(rowView_.verticalScrollBar()->isVisible());
    // At least two line spacings: with a spacing of 15 pixels, for example, the row must be 30 or
    // more high.
    EXPECT_GE(rowView_.rowHeight(0), 2 * QFontMetrics(rowView_.font()).lineSpacing()) << "the text has two lines";
    EXPECT_GE(rowView_.viewport()->height(), rowView_.rowHeight(0));
    const QWidget& buttons = *dialog_.findChild<QPushButton*>("pushButtonSave");
    // mapTo turns the button's own origin into dialog coordinates so that it can be compared with
    // the preview's edge. QRect::bottom() is top + height - 1: a view at y 100 with height 50
    // gives 149.
    EXPECT_GE(buttons.mapTo(&dialog_, QPoint()).y(), rowView_.geometry().bottom()) << "the buttons stand below it";
    dialog_.hide();
}

TEST_F(EditBookmarkDialogWidgetTest, ShowsTheTranslatedFormWithAParsingSheetAndSaveDisabled)
{
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    // The fixture's dialog_ was built before the translator was installed, so the texts are
    // checked on a second dialog built after it.
    const EditBookmarkDialogWidget dialog(nullptr, Qt::Tool);
    EXPECT_EQ(dialog.windowType(), Qt::Tool);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add Bookmark"));
    const struct {
        const char* label;
        const char* text;
    } labels[] = { { "labelShortDescription", "Short Description:" }, { "labelDetailedDescription", "Detailed Description:" },
        { "labelBookmarkItem", "Bookmarked item:" } };
    for (const auto& label : labels)
        EXPECT_EQ(dialog.findChild<QLabel*>(label.label)->text(), QString::fromLatin1(label.text)) << label.label;
    EXPECT_EQ(dialog.findChild<QPushButton*>("pushButtonSave")->text(), QStringLiteral("Save"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("pushButtonCancel")->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(dialog.findChild<QPushButton*>("pushButtonSave")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QTextEdit*>("textEditDetails")->acceptRichText());
    EXPECT_FALSE(dialog.findChild<QLabel*>("label_3")->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(dialog.styleSheet().contains(QStringLiteral("TransparentButton.png")));
    // An empty list means that parsing the sheet gave no warnings. The check above it makes sure
    // that the sheet has content to parse.
    EXPECT_EQ(StyleSheetWarnings(dialog.styleSheet()), QStringList());
}

TEST_F(EditBookmarkDialogWidgetTest, SaveStaysDisabledAfterAFillUntilTheFirstChange)
{
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        { "name", [this] { QTest::keyClick(&name_, Qt::Key_Backspace); } },
        { "description", [this] { details_.insertPlainText(QStringLiteral("more")); } },
    };
    for (const auto& c : cases) {
        // Save has to be enabled before the fill, otherwise the check that the fill disables it
        // would also pass if the fill left the button alone.
        name_.setText(QStringLiteral("enabled before the fill"));
        ASSERT_TRUE(save_.isEnabled());
        dialog_.SetBookmarkedItem(&item_.table, StoredBookmark());
        EXPECT_EQ(name_.text(), QStringLiteral("Suspect's number")) << c.name;
        EXPECT_FALSE(save_.isEnabled()) << c.name;
        // The name case removes the last character and leaves "Suspect's numbe", which is still a
        // name, so Save is enabled by the change.
        c.change();
        EXPECT_TRUE(save_.isEnabled()) << c.name;
    }
}

TEST_F(EditBookmarkDialogWidgetTest, OnlyAnEmptyNameDisablesSave)
{
    // Blanks are not trimmed: three spaces count as a name.
    name_.setText(QStringLiteral("   "));
    EXPECT_TRUE(save_.isEnabled());
    name_.clear();
    EXPECT_FALSE(save_.isEnabled());
    details_.setPlainText(QStringLiteral("a description alone is not enough"));
    EXPECT_FALSE(save_.isEnabled());
    name_.setText(QStringLiteral("x"));
    EXPECT_TRUE(save_.isEnabled());
}

TEST_F(EditBookmarkDialogWidgetTest, PastedDescriptionKeepsItsFirst2000CharactersWithTheCursorAtTheEnd)
{
    // The piece is 25 characters long, so 100 repeats make 2,500 and the first 2,000 hold exactly
    // 80 whole pieces.
    const QString markup = QStringLiteral("a < b and c > d <b>x</b> ");
    // Lengths are in UTF-16 units, as QString counts them. The emoji takes two, so after 1,999
    // letters it would fill units 2,000 and 2,001. Keeping half of it would leave a broken
    // character, so it is dropped whole and 1,999 units remain.
    const struct {
        const char* name;
        QString pasted;
        QString kept;
    } cases[] = {
        { "2,500 characters", QString(2500, QLatin1Char('z')), QString(2000, QLatin1Char('z')) },
        // Cut as plain text: taken for rich text, the markup would lose its "< b and c >" and "<b>".
        { "text that looks like markup", markup.repeated(100), markup.repeated(100).left(2000) },
        { "a character beyond the basic plane at the cut", QString(1999, QLatin1Char('a')) + QStringLiteral("😀 tail"),
            QString(1999, QLatin1Char('a')) },
        { "exactly 2,000 characters", QString(2000, QLatin1Char('y')), QString(2000, QLatin1Char('y')) },
    };
    for (const auto& c : cases) {
        // Start each case from an empty field, so that the text of the case before does not use up
        // part of the 2,000.
        details_.clear();
        QApplication::clipboard()->setText(c.pasted);
        details_.paste();
        EXPECT_EQ(details_.toPlainText(), c.kept) << c.name;
        // Without line breaks or markup in the kept text, the cursor position at the end equals
        // its length.
        EXPECT_EQ(details_.textCursor().position(), c.kept.size()) << c.name;
        EXPECT_EQ(dialog_.GetBookmarkData().description, c.kept) << c.name;
    }
}

TEST_F(EditBookmarkDialogWidgetTest, StoredDescriptionComesBackUnchangedWithOnlyNameAndDescription)
{
    // Read as rich text, this would lose its tags and turn "&amp;" into "&", so an exact match
    // shows that the text is handled as plain text both ways.
    const QString stored = QStringLiteral("a < b and c > d <b>x</b>\nsecond line &amp; more");
    dialog_.SetBookmarkedItem(&item_.table, StoredBookmark(stored));
    EXPECT_EQ(details_.toPlainText(), stored);
    const Model::BookmarkData data = dialog_.GetBookmarkData();
    EXPECT_EQ(data.name, QStringLiteral("Suspect's number"));
    EXPECT_EQ(data.description, stored);
    // The ids given to the dialog were 12, 5, 3 and 7. The result carries the default ones
    // instead, so a caller cannot take the bookmark's identity from it.
    const Model::BookmarkData fresh;
    EXPECT_EQ(data.cellId, fresh.cellId);
    EXPECT_EQ(data.rowId, fresh.rowId);
    EXPECT_EQ(data.itemId, fresh.itemId);
    EXPECT_EQ(data.bookmarkId, fresh.bookmarkId);
    EXPECT_TRUE(data.summary.isEmpty());
}

TEST_F(EditBookmarkDialogWidgetTest, BookmarkedItemShowsAsOneRowUnderItsHeader)
{
    dialog_.SetBookmarkedItem(&item_.table, StoredBookmark());
    ASSERT_EQ(rowView_.columnCount(), 1);
    ASSERT_EQ(rowView_.rowCount(), 1);
    const QTableWidgetItem* cell = rowView_.item(0, 0);
    ASSERT_NE(cell, nullptr);
    // A QTableWidgetItem can belong to one table at a time, so the preview must hold a copy and
    // leave the case model's table as it was.
    EXPECT_NE(cell, item_.table.item(0, 0));
    EXPECT_EQ(cell->text(), QStringLiteral("IMG_0001.JPG"));
    // Copies of a QIcon share their data and therefore the cache key, so equal keys show that the
    // picture was taken over and not built anew.
    EXPECT_EQ(cell->icon().cacheKey(), item_.table.item(0, 0)->icon().cacheKey());
    EXPECT_EQ(rowView_.horizontalHeaderItem(0)->text(), QStringLiteral("Item"));
    EXPECT_FALSE(rowView_.horizontalHeader()->isHidden());
    EXPECT_TRUE(rowView_.verticalHeader()->isHidden());
}

TEST_F(EditBookmarkDialogWidgetTest, SaveAcceptsAndCancelEscapeOrCloseReject)
{
    // click() does nothing on a disabled button, so there must be a name before Save can accept
    // the dialog.
    name_.setText(QStringLiteral("named"));
    const struct {
        const char* name;
        std::function<void(QDialog&)> answer;
        int result;
    } cases[] = {
        { "Save", [](QDialog& d) { d.findChild<QPushButton*>("pushButtonSave")->click(); }, QDialog::Accepted },
        { "Cancel", [](QDialog& d) { d.findChild<QPushButton*>("pushButtonCancel")->click(); }, QDialog::Rejected },
        { "Escape", PressEscape, QDialog::Rejected },
        { "close button", CloseFromTitleBar, QDialog::Rejected },
    };
    // One dialog runs through all four answers, so a Rejected after the first round also shows
    // that the earlier Accepted does not linger. The handler has to be in place before RunModal,
    // which it answers, and goes at the end of each round.
    for (const auto& c : cases) {
        ScopedModalHandler handler(AnswerInsideExec(c.answer));
        EXPECT_EQ(RunModal(dialog_), c.result) << c.name;
    }
}

} // namespace
