/*
 * Writes workbooks with WorkbookWriter and reads them back, comparing sheet names, cell kinds,
 * texts and file permissions. A writer takes BeginGrid before the rows of that grid and Close at
 * the end; the tests read a file only after Close, mostly once the writer's block has ended. The
 * cases cover the kinds of values, fixed sheets beside grids, tables split over several sheets,
 * texts cut to the cell limit, and the calls that must throw.
 */
#include "plugins/export/WorkbookWriter.h"
#include "tests/plugins/XlsxReader.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>

#include <cmath>
#include <limits>
#include <stdexcept>

using WorkbookExport::BinaryEntry;
using WorkbookExport::WorkbookWriter;

namespace {

// Keeps the order of the sheets, so that one comparison checks their number, order and names
// together.
std::vector<QString> Names(const std::vector<Worksheet>& sheets)
{
    std::vector<QString> names;
    for (const Worksheet& sheet : sheets)
        names.push_back(sheet.name);
    return names;
}

// Fixed to UTC, so that the expected texts don't depend on the time zone of the machine that runs
// the test.
QDateTime At(int year, int month, int day, int hour, int minute, int second, int millisecond = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond), Qt::UTC);
}

} // namespace

// Each value keeps its kind in the cell; what a cell cannot hold as such (digits past a double's, no finite
// number, a date outside the workbook's years) goes in as text, unaltered.
TEST(WorkbookWriter, CellsHoldTheirValuesAsTextNumberOrDate)
{
    // One column of the sheet: what is its caption and also names the case in a failure, value is
    // handed to the writer, kind and shown are what must be read back.
    struct Case {
        const char* what;
        QVariant value;
        CellKind kind;
        QString shown;
    };
    // A double holds every integer up to 2^53 = 9007199254740992 exactly, but not
    // 9007199254740993, which would be rounded; that is why one more than the limit is expected as
    // text.
    const std::vector<Case> cases {
        { "text", QStringLiteral("Meet at 10?"), CellKind::Text, "Meet at 10?" },
        { "text of digits", QStringLiteral("+4917012345601"), CellKind::Text, "+4917012345601" },
        { "int", -42, CellKind::Number, "-42" },
        { "long long", qlonglong(1) << 40, CellKind::Number, "1099511627776" },
        { "largest exact integer", WorkbookWriter::ExactIntegerLimit, CellKind::Number, "9007199254740992" },
        { "integer past a double's digits", WorkbookWriter::ExactIntegerLimit + 1, CellKind::Text, "9007199254740993" },
        { "smallest integer", std::numeric_limits<qlonglong>::min(), CellKind::Text, "-9223372036854775808" },
        { "double", 0.1, CellKind::Number, "0.1" },
        { "not a number", std::nan(""), CellKind::Text, "nan" },
        { "infinity", std::numeric_limits<double>::infinity(), CellKind::Text, "inf" },
        { "date-time", At(2014, 2, 13, 10, 0, 19), CellKind::Date, "02/13/2014 10:00:19" },
        { "date-time with milliseconds, cut to its second", At(2023, 12, 31, 23, 59, 59, 500), CellKind::Date,
            "12/31/2023 23:59:59" },
        { "first day of the workbook's dates", At(1900, 1, 1, 0, 0, 0), CellKind::Date, "01/01/1900 00:00:00" },
        { "day after the 1900 leap day that never was", At(1900, 3, 1, 12, 0, 0), CellKind::Date, "03/01/1900 12:00:00" },
        { "date before the workbook's dates", At(1899, 12, 31, 8, 30, 0), CellKind::Text, "12/31/1899 08:30:00" },
        { "no value", QVariant(), CellKind::Blank, "" },
        { "empty text", QString(), CellKind::Blank, "" },
    };
    TempFolder folder;
    const QString path = folder.File("kinds.xlsx");
    {
        WorkbookWriter writer(path);
        QStringList captions;
        QVariantList row;
        for (const Case& cell : cases) {
            captions.append(QString::fromUtf8(cell.what));
            row.append(cell.value);
        }
        // All cases share one row below the captions, so case number n is found in column n of row
        // 1.
        writer.BeginGrid("Kinds", captions);
        writer.AddRow(row);
        writer.Close();
    }

    const std::vector<Worksheet> sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 1u);
    const Worksheet& sheet = sheets[0];
    ASSERT_EQ(sheet.rows.size(), 2u);
    // value(column) gives an empty text past the end of the row, so the blank cells at the end
    // match whether or not the reader lists them.
    for (int column = 0; column < static_cast<int>(cases.size()); ++column) {
        const Case& cell = cases[static_cast<size_t>(column)];
        EXPECT_EQ(sheet.KindAt(1, column), cell.kind) << cell.what;
        EXPECT_EQ(sheet.rows[1].value(column), cell.shown) << cell.what;
    }
}

TEST(WorkbookWriter, WritesCaseInformationGridsAndBinaries)
{
    TempFolder folder;
    const QString path = folder.File("case.xlsx");
    // Characters of two, three and four UTF-8 bytes; the last one needs a surrogate pair in a
    // QString.
    const QString unicode = QString::fromUtf8("Zo\xC3\xAB \xD0\x96 \xE4\xB8\xAD \xF0\x9F\x98\x80");
    {
        WorkbookWriter writer(path);
        writer.AddCaseInformation({ { "Case number", "2026-17" }, { "Examiner", unicode }, { "Company", "" } });
        writer.BeginGrid("Contacts", { "Name", "Phone", "Notes" });
        // The markup characters, and an entity already spelled out, must come back as the plain
        // text they were.
        writer.AddRow({ "Anna", "+49 30 1234", "<b>&amp; \"quoted\" 'x'" });
        writer.AddRow({ "Bo", "", "last column only" });
        writer.AddRow({ unicode, "line one\nline two", "" });
        // Control characters can't stand in the sheet's XML as they are, and the format reads
        // _x0041_ as an escape for the letter A. All three texts must still come back unchanged.
        writer.AddRow({ "bell\x07", "unit \x1F separator", "looks escaped _x0041_" });
        // This grid comes before the fixed Binaries sheet is written, and yet it is the grid that
        // gets the number: the fixed name is kept free for the sheet that AddBinaries adds.
        writer.BeginGrid("Binaries", { "Grid named like a fixed sheet" });
        writer.AddRow({ "kept apart" });
        writer.BeginGrid("Calls/SMS", { "Number" });
        // The first size is beyond 32 bits, and the second is zero, which must show as "0" and not
        // as a blank.
        writer.AddBinaries({ { "Root\\Pictures", "a.jpg", 123456789012, "d41d8cd98f00b204e9800998ecf8427e",
                                 "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
            { "Root", "empty.bin", 0, "m", "s" } });
        writer.Close();
    }

    const std::vector<Worksheet> sheets = ReadWorkbook(path);
    ASSERT_EQ(Names(sheets), (std::vector<QString> { "Case information", "Contacts", "Binaries (2)", "Calls_SMS", "Binaries" }));
    // The Company row ends after its first cell, since its empty value is not read back as a cell.
    EXPECT_EQ(sheets[0].rows,
        (std::vector<QStringList> {
            { "Field", "Value" }, { "Case number", "2026-17" }, { "Examiner", unicode }, { "Company" } }));
    EXPECT_EQ(sheets[1].rows,
        (std::vector<QStringList> { { "Name", "Phone", "Notes" }, { "Anna", "+49 30 1234", "<b>&amp; \"quoted\" 'x'" },
            { "Bo", "", "last column only" }, { unicode, "line one\nline two" },
            { "bell\x07", "unit \x1F separator", "looks escaped _x0041_" } }));
    EXPECT_EQ(sheets[2].rows, (std::vector<QStringList> { { "Grid named like a fixed sheet" }, { "kept apart" } }));
    EXPECT_EQ(sheets[3].rows, (std::vector<QStringList> { { "Number" } }));
    EXPECT_EQ(sheets[4].rows,
        (std::vector<QStringList> { { "Path", "Name", "Size", "MD5", "SHA-1" },
            { "Root\\Pictures", "a.jpg", "123456789012", "d41d8cd98f00b204e9800998ecf8427e",
                "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
            { "Root", "empty.bin", "0", "m", "s" } }));
}

TEST(WorkbookWriter, LongTablesGoOnInFurtherSheetsWithTheirCaptions)
{
    TempFolder folder;
    const QString path = folder.File("long.xlsx");
    {
        // Three rows per sheet: the captions and two rows.
        WorkbookWriter writer(path, 3);
        // Five rows at two to a sheet make sheets of two, two and one, each opening with the
        // captions again.
        writer.BeginGrid("Messages", { "From", "Text" });
        for (int row = 1; row <= 5; ++row)
            writer.AddRow({ QString::number(row), QStringLiteral("text %1").arg(row) });
        // Two rows fill the sheet to its limit of three; no further sheet may follow that holds
        // captions alone.
        writer.BeginGrid("Exactly full", { "N" });
        writer.AddRow({ "1" });
        writer.AddRow({ "2" });
        writer.AddBinaries({ { "p", "1", 1, "", "" }, { "p", "2", 2, "", "" }, { "p", "3", 3, "", "" } });
        writer.Close();
    }

    const std::vector<Worksheet> sheets = ReadWorkbook(path);
    ASSERT_EQ(Names(sheets),
        (std::vector<QString> { "Messages", "Messages (2)", "Messages (3)", "Exactly full", "Binaries", "Binaries (2)" }));
    EXPECT_EQ(sheets[0].rows, (std::vector<QStringList> { { "From", "Text" }, { "1", "text 1" }, { "2", "text 2" } }));
    EXPECT_EQ(sheets[1].rows, (std::vector<QStringList> { { "From", "Text" }, { "3", "text 3" }, { "4", "text 4" } }));
    EXPECT_EQ(sheets[2].rows, (std::vector<QStringList> { { "From", "Text" }, { "5", "text 5" } }));
    EXPECT_EQ(sheets[3].rows, (std::vector<QStringList> { { "N" }, { "1" }, { "2" } }));
    ASSERT_EQ(sheets[5].rows.size(), 2u);
    // The third file is alone on the second sheet below the repeated captions. Its empty hashes
    // leave no cells, so the row ends with the size.
    EXPECT_EQ(sheets[5].rows[1], (QStringList { "p", "3", "3" }));
}

// A text longer than a cell holds is cut between whole characters and ends with the mark that says so, within the limit;
// a text of exactly the limit is kept whole.
TEST(WorkbookWriter, CellTextsAreCutToTheCellLimitWithTheirMark)
{
    TempFolder folder;
    const QString path = folder.File("cut.xlsx");
    const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString& mark = WorkbookWriter::CellCutMark;
    // What is left for the text itself once the mark has its place; a cut text and its mark
    // together fill the limit exactly.
    const int room = WorkbookWriter::CellTextLimit - mark.size();
    const QString exactlyFull(WorkbookWriter::CellTextLimit, QChar('z'));
    const QString longText = QString(WorkbookWriter::CellTextLimit + 100, QChar('x'));
    // A surrogate pair that straddles the room left is dropped whole.
    const QString straddling = QString(room - 1, QChar('y')) + smiley + QString(200, QChar('y'));
    // Escaped underscores count towards the limit too.
    const QString escapeLike = QStringLiteral("_x0041_").repeated(5000);
    {
        WorkbookWriter writer(path);
        writer.BeginGrid("Long", { "Text" });
        writer.AddRow({ exactlyFull });
        writer.AddRow({ longText });
        writer.AddRow({ straddling });
        writer.AddRow({ escapeLike });
        writer.Close();
    }
    const std::vector<Worksheet> sheets = ReadWorkbook(path);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].rows.size(), 5u);
    EXPECT_EQ(sheets[0].rows[1].value(0), exactlyFull);
    EXPECT_EQ(sheets[0].rows[2].value(0), longText.left(room) + mark);
    // The pair's first half would be the last unit to fit and its second half the first one out,
    // so the text ends one unit short of the room.
    EXPECT_EQ(sheets[0].rows[3].value(0), straddling.left(room - 1) + mark);
    const QString keptEscapeLike = sheets[0].rows[4].value(0);
    ASSERT_TRUE(keptEscapeLike.endsWith(mark));
    // Without its mark, the kept text must be an unaltered beginning of the original, with no
    // escape left in it.
    EXPECT_TRUE(escapeLike.startsWith(keptEscapeLike.chopped(mark.size())));
    // Written as _x005F_, the leading underscore turns the seven characters of _x0041_ into
    // thirteen, so only a little over half the room is left for the text. The bound lies two such
    // groups, 14 characters, below half.
    EXPECT_GT(keptEscapeLike.size(), room / 2 - 14);
}

// A workbook holds evidence: its file is the user's alone whatever the umask, also where it replaces a file.
TEST(WorkbookWriter, TheWorkbookIsTheUsersAloneWhateverTheUmask)
{
    for (const mode_t mask : TestedUmasks) {
        for (const bool replacing : { false, true }) {
            SCOPED_TRACE(testing::Message() << "umask 0" << std::oct << mask << (replacing ? ", replacing" : ", new"));
            // A new folder for each round, so that the round without an earlier file doesn't find
            // the one from the round before.
            TempFolder folder;
            const std::string path = folder.FileUtf8("case.xlsx");
            if (replacing) {
                QFile earlier(folder.File("case.xlsx"));
                ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
                // Set by chmod, which the umask doesn't touch: the earlier file is readable by
                // others in each round, and the workbook that replaces it must not take over that
                // mode.
                ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
            }
            {
                // The mask holds from before the writer is made until after Close, so it covers
                // whichever of these steps creates the file.
                const ScopedUmask umask(mask);
                WorkbookWriter writer(folder.File("case.xlsx"));
                writer.BeginGrid("Contacts", { "Name" });
                writer.AddRow({ QStringLiteral("Eva") });
                writer.Close();
            }
            EXPECT_EQ(PermissionsOf(path), 0600);
            // The owner must still be able to read the workbook, and it must hold a sheet.
            EXPECT_FALSE(ReadWorkbook(folder.File("case.xlsx")).empty());
        }
    }
}

TEST(WorkbookWriter, FailuresThrow)
{
    TempFolder folder;
    // Neither the constructor nor BeginGrid may throw for the missing folder, as both stand
    // outside the expectations; the failure has to come from Close. After that failed Close the
    // writer still counts as closed and refuses a new grid.
    WorkbookWriter unsaved(folder.File("missing-folder/case.xlsx"));
    unsaved.BeginGrid("Grid", { "A" });
    EXPECT_THROW(unsaved.Close(), std::runtime_error);
    EXPECT_THROW(unsaved.BeginGrid("After close", {}), std::runtime_error);

    WorkbookWriter rowFirst(folder.File("row-first.xlsx"));
    // A row needs a sheet to go to, and only BeginGrid opens one for it.
    EXPECT_THROW(rowFirst.AddRow({ "no grid yet" }), std::runtime_error);
}
