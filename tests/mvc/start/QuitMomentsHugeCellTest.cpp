// A value's length is a number read from the case. Each cell of the bookmarked row of a changed case holds 100 MiB: the
// examiner opens the row through its bookmark, points at its cell and clicks it, and a termination signal comes as the
// window begins to show the row. The window reads and lays out a bounded part of the value and says that it is cut;
// the signal ends the program promptly, never by the guard's deadline, with the case read-only at rest; the window's
// memory grows by far less than the value.
#include "mainwindow/VelmoraKR.h"
#include "model/DatabaseModel.h"
#include "model/StoredText.h"
#include "model/grid/ShownBounds.h"
#include "model/tree/FolderWrapper.h"
#include "tests/model/CaseFixture.h"
#include "tests/mvc/start/QuitMoments.h"
#include "tests/mvc/start/StandinCase.h"
#include "tests/mvc/start/endtoend/WindowDriving.h"
#include "widgets/CellItems.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/TableViewDelegate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolTip>

#include <sys/resource.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace {

using Model::ShownBounds::CellBytes;
using Model::ShownBounds::CutMark;
using Model::ShownBounds::WholeBytes;

constexpr int HugeBytes = 100 * 1024 * 1024;
// What showing the value may add to the window's peak memory: the Extended View's layout of a million characters on one
// line takes some 70 MiB; the whole value read and shaped took 800 MiB. AddressSanitizer holds freed memory in its
// quarantine, 256 MiB at most, which the peak counts besides.
#if defined(__SANITIZE_ADDRESS__)
constexpr long QuarantineKiB = 256 * 1024;
#else
constexpr long QuarantineKiB = 0;
#endif
constexpr long ShownGrowthKiB = 128 * 1024 + QuarantineKiB;
// A bounded read takes one cipher block beyond its bound.
constexpr int CellShownBytes = CellBytes + 16;
constexpr int WholeShownBytes = WholeBytes + 16;

// Value type tags: a text, a rich text (shown in the Extended View), binary data (shown in the data viewer).
constexpr int TextType = 1;
constexpr int RichTextType = 2;
constexpr int BinaryType = 4;

const char* const ShownFile = "shown.txt";
const std::string JumpBegun = "ModelViewController::MVC_Model::slotBookmarkCurrentIndexChanged [BEGIN]";

// HugeBytes of a value of that type, stored unciphered as an editor of the file could write it: UTF-16 words for a text,
// a pattern of bytes for binary data.
QByteArray HugeValueBytes(int type)
{
    const QString words = QStringLiteral("lorem ipsum dolor sit amet ");
    QByteArray unit(reinterpret_cast<const char*>(words.utf16()), words.size() * 2);
    if (type == BinaryType) {
        unit.resize(256);
        for (int index = 0; index < unit.size(); ++index)
            unit[index] = static_cast<char>(index * 7 + 3);
    }
    return unit.repeated(HugeBytes / unit.size() + 1).left(HugeBytes);
}

// Changes the case of the row's folder after its seal.
void ChangeTheRowsCase(const TempFolder& cases, const std::function<void(Model::DatabaseModel&)>& change)
{
    // The engine reaches a path outside Latin-1 only through the program's links.
    const QString casePath = RowCasePath(cases);
    const QString changed = cases.File(QStringLiteral("changed.kr"));
    ASSERT_TRUE(QFile::rename(casePath, changed));
    ASSERT_TRUE(ChangeCase(changed, change));
    ASSERT_TRUE(QFile::rename(changed, casePath));
}

// The bookmarked row's cells all hold one huge value of that type.
void WriteTheHugeValue(const TempFolder& cases, int type)
{
    ChangeTheRowsCase(cases, [type](Model::DatabaseModel& database) {
        const QString row = QStringLiteral("(SELECT FIRST 1 ID_ROW FROM \"BOOKMARKS\" WHERE ID_ROW > 0)");
        const QString data
            = QStringLiteral("(SELECT ID_DATA FROM CELLS WHERE ID = (SELECT MIN(ID) FROM CELLS WHERE ID_ROW = %1))").arg(row);
        Execute(database, QStringLiteral("UPDATE DATAS SET \"TYPE\" = ?, CRYPTED = 0, DATA = ? WHERE ID = %1").arg(data),
            { type, HugeValueBytes(type) });
        Execute(database, QStringLiteral("UPDATE CELLS SET ID_DATA = %1 WHERE ID_ROW = %2").arg(data, row));
    });
}

// The case's root item gets a property whose value is a huge text, which the Properties dock shows at the open.
void WriteTheHugeProperty(const TempFolder& cases)
{
    ChangeTheRowsCase(cases, [](Model::DatabaseModel& database) {
        const QByteArray name = Model::StoredText::Encode(QStringLiteral("Huge"));
        const QByteArray value = HugeValueBytes(TextType);
        const int rootId = static_cast<int>(database.GetRootNode()->GetID());
        NewId(database, QStringLiteral("EXECUTE PROCEDURE INSERT_PROPERTY (?, ?, ?)"),
            { rootId, database.AddPropertyCellData(TextType, 0, name.constData(), name.size()),
                database.AddPropertyCellData(TextType, 0, value.constData(), value.size()) });
    });
}

long PeakMemoryKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The grid table that the window shows.
CustomTableWidget* ShownTable(VelmoraKR& window)
{
    QWidget* page = FindPart<QTabWidget>(window, "tabWidgetViewData").currentWidget();
    return page ? page->findChild<CustomTableWidget*>() : nullptr;
}

// What each place showed goes to a file beside the other case, one place and its text a line, for the row's check.
bool WriteShown(const QString& otherCase, const std::map<QString, QString>& shown)
{
    QFile file(QFileInfo(otherCase).dir().filePath(QLatin1String(ShownFile)));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const auto& [where, what] : shown)
        file.write((where + QLatin1Char('\t') + QString::fromLatin1(what.toUtf8().toBase64()) + QLatin1Char('\n')).toUtf8());
    return true;
}

// The bookmark's View, as the examiner's Return on its row asks it: the bookmarked row's table comes up with the row
// selected, and a termination signal comes from another thread as the window begins to show it. The examiner points
// at the row's first cell and clicks it. What each place showed goes beside the other case (WriteShown).
bool ShowTheHugeRowAsTheSignalComes(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end)
{
    if (!CaseShown(window))
        return false;
    auto& bookmarks = FindPart<QTableWidget>(window, "tableWidgetBookmarksView");
    if (bookmarks.rowCount() != 1 || !bookmarks.item(0, 0))
        return false;
    const long before = PeakMemoryKiB();
    std::map<QString, QString> shown { { QStringLiteral("bookmark"), bookmarks.item(0, 0)->text() } };

    const int jumps = LogCount(JumpBegun);
    std::atomic_bool signalled { false };
    std::thread signaller([&] {
        signalled = PollUntil([jumps] { return LogCount(JumpBegun) > jumps; }, ShowWaitMs);
        end();
    });
    bookmarks.selectRow(0);
    QTest::keyClick(&bookmarks, Qt::Key_Return);
    signaller.join();

    CustomTableWidget* table = ShownTable(window);
    if (!table || !QTest::qWaitFor([table] { return table->isVisible() && table->currentIndex().isValid(); }, ShowWaitMs))
        return false;
    const QModelIndex cell = table->model()->index(table->currentIndex().row(), 0);
    table->scrollTo(cell);
    QApplication::processEvents();
    const QRect place = table->visualRect(cell);
    const QString text = cell.data().toString();
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.rect = place;
    option.font = table->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.textElideMode = table->textElideMode();
    shown[QStringLiteral("table")] = text;
    shown[QStringLiteral("drawn")] = static_cast<TableViewDelegate*>(table->itemDelegate())
                                         ->TextToDraw(text, option, cell.data(CellItems::CutMarkRole).toString())
                                         .text;
    QHelpEvent pointed(QEvent::ToolTip, place.center(), table->viewport()->mapToGlobal(place.center()));
    QApplication::sendEvent(table->viewport(), &pointed);
    shown[QStringLiteral("tooltip")] = QToolTip::text();
    ClickAt(*table->viewport(), place.center());
    shown[QStringLiteral("extended view")] = FindPart<QTextBrowser>(window, "textExtendedBrowser").toPlainText();
    shown[QStringLiteral("data viewer")] = FindPart<QTextEdit>(window, "textEditMainRecoveredDataViewer").toPlainText();
    shown[QStringLiteral("growth KiB")] = QString::number(PeakMemoryKiB() - before);

    return WriteShown(otherCase, shown) && signalled;
}

// The case opens with the huge property of its root in the Properties dock, and once the window has shown it a
// termination signal comes. What the dock showed goes beside the other case as ShowTheHugeRowAsTheSignalComes puts it.
bool ShowTheHugePropertyThenSignal(VelmoraKR& window, const QString& otherCase, const std::function<void()>& end)
{
    const long before = PeakMemoryKiB();
    if (!CaseShown(window))
        return false;
    auto& properties = FindPart<QTableWidget>(window, "tableWidgetPropertiesView");
    const auto huge = [&properties]() -> int {
        for (int row = 0; row < properties.rowCount(); ++row)
            if (properties.item(row, 0) && properties.item(row, 0)->text() == QLatin1String("Huge") && properties.item(row, 1))
                return row;
        return -1;
    };
    if (!QTest::qWaitFor([&huge] { return huge() >= 0; }, ShowWaitMs))
        return false;
    properties.scrollToItem(properties.item(huge(), 1));
    QApplication::processEvents();
    const std::map<QString, QString> shown { { QStringLiteral("property"), properties.item(huge(), 1)->text() },
        { QStringLiteral("growth KiB"), QString::number(PeakMemoryKiB() - before) } };
    end();
    return WriteShown(otherCase, shown);
}

std::map<QString, QString> ReadShown(const TempFolder& cases)
{
    std::map<QString, QString> shown;
    QFile file(cases.File(QLatin1String(ShownFile)));
    if (!file.open(QIODevice::ReadOnly))
        return shown;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab > 0)
            shown[QString::fromUtf8(line.left(tab))] = QString::fromUtf8(QByteArray::fromBase64(line.mid(tab + 1)));
    }
    return shown;
}

// One huge value of a type: the text the table and the bookmark show before their cut mark, and where the click shows
// the value itself.
struct HugeValue {
    const char* what;
    int type;
    QString shownBeforeMark;
    const char* clickedPlace;
};

class QuitMomentsHugeCell : public QuitMoments {
protected:
    void RunWith(const HugeValue& value)
    {
        Moment moment { value.what, true, &ShowTheHugeRowAsTheSignalComes };
        moment.prepare = [&value](const TempFolder& cases) { WriteTheHugeValue(cases, value.type); };
        moment.validatesGood = false;
        moment.check = [&value](const TempFolder& cases) { ExpectShownCut(ReadShown(cases), value); };
        for (const EndingRow& ending : Signals)
            RunTo(moment, ending);
    }

    static void ExpectShownCut(const std::map<QString, QString>& shown, const HugeValue& value)
    {
        ASSERT_EQ(shown.size(), 7u) << "the window did not show the row";
        const QString cellMark = CutMark(CellShownBytes, HugeBytes);
        for (const char* place : { "bookmark", "table" }) {
            const QString& text = shown.at(QLatin1String(place));
            EXPECT_TRUE(text.endsWith(cellMark)) << place << ": " << text.right(120).toStdString();
            EXPECT_TRUE(text.startsWith(value.shownBeforeMark.left(40))) << place << ": " << text.left(120).toStdString();
            EXPECT_LE(text.size(), CellShownBytes / 2 + cellMark.size() + 1) << place;
        }
        EXPECT_TRUE(shown.at(QStringLiteral("drawn")).endsWith(cellMark)) << shown.at(QStringLiteral("drawn")).toStdString();
        // The table gives its cells no tool tip.
        EXPECT_EQ(shown.at(QStringLiteral("tooltip")), QString());
        for (const char* place : { "extended view", "data viewer" }) {
            const QString& text = shown.at(QLatin1String(place));
            if (value.clickedPlace && QLatin1String(place) == QLatin1String(value.clickedPlace)) {
                EXPECT_TRUE(text.endsWith(CutMark(WholeShownBytes, HugeBytes))) << place << ": " << text.right(120).toStdString();
                EXPECT_LE(text.size(), WholeShownBytes + 200) << place;
            } else {
                EXPECT_EQ(text, QString()) << place;
            }
        }
        EXPECT_LT(shown.at(QStringLiteral("growth KiB")).toLong(), ShownGrowthKiB);
    }
};

TEST_F(QuitMomentsHugeCell, AHugeTextShownInItsTableAndBookmarkIsCutAndTheSignalEndsPromptly)
{
    RunWith({ "a 100 MiB text", TextType, QStringLiteral("lorem ipsum dolor sit amet lorem ipsum"), nullptr });
}

TEST_F(QuitMomentsHugeCell, AHugeRichTextInTheExtendedViewIsCutAndTheSignalEndsPromptly)
{
    RunWith({ "a 100 MiB rich text", RichTextType, QStringLiteral("Data >> "), "extended view" });
}

TEST_F(QuitMomentsHugeCell, HugeBinaryDataInTheDataViewerIsCutAndTheSignalEndsPromptly)
{
    RunWith({ "100 MiB of binary data", BinaryType, QStringLiteral("[BINARY DATA] "), "data viewer" });
}

// A property of the case's root of 100 MiB: the Properties dock shows its first bytes marked as cut, and a signal then
// ends the program promptly.
TEST_F(QuitMomentsHugeCell, AHugePropertyInThePropertiesDockIsCutAndTheSignalEndsPromptly)
{
    Moment moment { "a 100 MiB property", false, &ShowTheHugePropertyThenSignal };
    moment.prepare = &WriteTheHugeProperty;
    moment.validatesGood = false;
    moment.check = [](const TempFolder& cases) {
        const std::map<QString, QString> shown = ReadShown(cases);
        ASSERT_EQ(shown.size(), 2u) << "the window did not show the property";
        const QString& text = shown.at(QStringLiteral("property"));
        const QString mark = QLatin1Char(' ') + CutMark(CellShownBytes, HugeBytes);
        EXPECT_TRUE(text.endsWith(mark)) << text.right(120).toStdString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("lorem ipsum dolor sit amet lorem"))) << text.left(120).toStdString();
        EXPECT_LE(text.size(), CellShownBytes / 2 + mark.size());
        EXPECT_LT(shown.at(QStringLiteral("growth KiB")).toLong(), ShownGrowthKiB);
    };
    for (const EndingRow& ending : Signals)
        RunTo(moment, ending);
}

} // namespace
