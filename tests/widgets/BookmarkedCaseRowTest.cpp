/*
 * Checks that the bookmark editor shows a case table's row just as the table itself does. The
 * fixture writes a small grid into a case database and a CustomTableWidget reads it from there.
 * The test hands one row to the dialog, notes what the table showed, destroys the table and
 * compares the dialog's copy with the notes. It then checks the layout of that copy and that the
 * bookmark's own texts come back unchanged.
 */
#include "tests/model/GridFixture.h"
#include "widgets/BookmarkTableWidget.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/EditBookmarkDialogWidget.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <ostream>
#include <vector>

namespace {

// Provides a grid of three columns and two rows. The first row has text in its first cell only and
// the second has content in all three; the test bookmarks the second.
class BookmarkedCaseRowTest : public GridFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the database and root table used below come from it.
        GridFixture::SetUp();
        PluginManager::GridCallbacks* grid = GridPlugin::CreateGrid(rootTable_, u"Messages");
        GridPlugin::SetCaptions(grid, { u"Sender", u"Body", u"Picture" });
        const QByteArray png = PngPicture();
        GridPlugin::AddRow(grid, { GridPlugin::Text(u"Ann"), { 2, {} }, { 5, {} } }, 0);
        GridPlugin::AddRow(grid,
            { GridPlugin::Text(u"Bob"), { 2, GridPlugin::Text(u"<b>x</b>").bytes },
                { 5, std::vector<uint8_t>(png.begin(), png.end()) } },
            1);
        GridPlugin::EndRows(grid);
        gridId_ = GridId(grid);
        // The table shares the fixture's case without owning it.
        caseDatabase_ = std::shared_ptr<Model::DatabaseModel>(database_.get(), [](Model::DatabaseModel*) {});
    }

    int gridId_ = 0;
    std::shared_ptr<Model::DatabaseModel> caseDatabase_;
};

// What a user sees of a cell, in a form that can be kept after the cell's table is destroyed.
struct ShownCell {
    QString text;
    bool hasIcon;
    // The icon's cache key, which copies of one icon share. Equal keys therefore mean the same
    // picture, not merely that both cells have one.
    qint64 icon;
    bool operator==(const ShownCell& other) const { return text == other.text && hasIcon == other.hasIcon && icon == other.icon; }
};

// Lets GoogleTest print readable cells when a comparison fails.
std::ostream& operator<<(std::ostream& out, const ShownCell& cell)
{
    return out << cell.text.toStdString() << (cell.hasIcon ? " with icon " : " ") << cell.icon;
}

// A missing cell becomes a value of its own, so a comparison reports it instead of dereferencing
// null.
ShownCell Shown(const QTableWidgetItem* cell)
{
    if (!cell)
        return { QStringLiteral("<none>"), false, 0 };
    return { cell->text(), !cell->icon().isNull(), cell->icon().cacheKey() };
}

TEST_F(BookmarkedCaseRowTest, EditorShowsEveryCellOfTheRowUnderTheGridsCaptions)
{
    auto table = std::make_unique<CustomTableWidget>(nullptr, caseDatabase_, gridId_);
    Model::BookmarkData stored;
    stored.name = QStringLiteral("Bob's picture");
    stored.description = QStringLiteral("a < b and c > d <b>x</b>");
    EditBookmarkDialogWidget dialog(nullptr, Qt::Tool);
    dialog.resize(dialog.maximumSize());
    dialog.SetBookmarkedRow(table.get(), 1, stored);

    // Noted before the table is destroyed, as neither its items nor its header can be read
    // afterwards.
    std::vector<ShownCell> expected;
    QStringList captions;
    for (int column = 0; column < table->columnCount(); ++column) {
        expected.push_back(Shown(table->item(1, column)));
        captions.append(table->horizontalHeaderItem(column)->text());
    }
    // These checks pin the source itself; without them an empty table and an equally empty copy
    // would match.
    ASSERT_EQ(captions, (QStringList { "Sender", "Body", "Picture" }));
    ASSERT_EQ(expected[0].text, QStringLiteral("Bob"));
    ASSERT_EQ(expected[1].text, QStringLiteral("Data >>"));
    ASSERT_TRUE(expected[1].hasIcon && expected[2].hasIcon);
    // The copies are the dialog's own: the case table may go first.
    table.reset();

    dialog.show();
    // The visibility and geometry checks below need a dialog that has been laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const auto& rowView = *dialog.findChild<BookmarkTableWidget*>("tableWidgetRowView");
    ASSERT_EQ(rowView.rowCount(), 1);
    ASSERT_EQ(rowView.columnCount(), int(expected.size()));
    QStringList shownCaptions;
    for (int column = 0; column < rowView.columnCount(); ++column) {
        EXPECT_EQ(Shown(rowView.item(0, column)), expected[column]) << column;
        shownCaptions.append(rowView.horizontalHeaderItem(column)->text());
    }
    EXPECT_EQ(shownCaptions, captions);

    const QHeaderView& header = *rowView.horizontalHeader();
    EXPECT_TRUE(header.isVisible());
    EXPECT_FALSE(rowView.verticalHeader()->isVisible());
    const int last = rowView.columnCount() - 1;
    // The last column, index 2 here, ends exactly at the viewport's right edge, leaving neither a
    // gap nor anything to scroll to.
    EXPECT_EQ(header.sectionViewportPosition(last) + header.sectionSize(last), rowView.viewport()->width());
    // The row is seen whole, not cut by the table's low height.
    EXPECT_LE(rowView.visualItemRect(rowView.item(0, 0)).bottom(), rowView.viewport()->height());

    // Filling in the stored bookmark does not count as an edit, so there is nothing to save yet.
    EXPECT_FALSE(dialog.findChild<QPushButton*>("pushButtonSave")->isEnabled());
    // The description contains angle brackets and tags, which must return as typed and not be read
    // as markup.
    EXPECT_EQ(dialog.GetBookmarkData().description, stored.description);
    EXPECT_EQ(dialog.GetBookmarkData().name, stored.name);
}

} // namespace
