// How a search started from the view ends when something on its way cannot be read: what reaches the view through
// the controller, the search manager and the search thread as the program wires them.

#include "model/DatabaseModel.h"
#include "model/grid/CaseGridReads.h"
#include "model/tree/FolderWrapper.h"
#include "model/tree/INodeWrapper.h"
#include "mvc/MVC_Controller.h"
#include "mvc/SearchManager.h"
#include "tests/model/CaseFixture.h"
#include "tests/model/GridPlugin.h"
#include "tests/mvc/support/ControllerCaseFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

constexpr int WaitMs = 60000;
const QString Term = QStringLiteral("needle");
// The rows of the searched grid; the damage is put into the row at DamagedRow, after rows that hold the term.
constexpr int Rows = 6;
constexpr int DamagedRow = 3;
// A text longer than a search batch holds of a value: it is read and searched in pieces.
constexpr int LongTextUnits = 100000;

const QString Aborted = QStringLiteral("slotSearchAborted");
const QString Finished = QStringLiteral("slotSearchFinished");
const QString DamageBox
    = QStringLiteral("slotShowMessage Controller.Search.CaseDamaged.Title|Controller.Search.CaseDamaged.Text|2");
const QString WordListBox
    = QStringLiteral("slotShowMessage Controller.Search.WordListError.Title|Controller.Search.WordListError.Text|2");

class ControllerSearchEndTest : public ControllerCaseFixture {
public:
    // A case with one grid of notes, each row holding the term (the damaged one a long text when asked), with the
    // stored value of the damaged row changed by the damage, opened.
    void OpenNotesWithDamage(bool longText, const std::function<QByteArray(const QByteArray&)>& damage)
    {
        const QString path = CasePath(QStringLiteral("notes.kr"));
        {
            std::unique_ptr<Model::DatabaseModel> writing = OpenEmptyCase(path);
            std::shared_ptr<Model::FolderWrapper> root = writing->CreateRootNode(QStringLiteral("Device"));
            PluginManager::GridCallbacks* grid = GridPlugin::CreateGrid(root->GetCallbacks().get(), u"Notes");
            GridPlugin::SetCaptions(grid, { u"Text" });
            for (int row = 0; row < Rows; ++row) {
                std::u16string text = u"needle " + QString::number(row).toStdU16String();
                if (row == DamagedRow && longText)
                    text += std::u16string(LongTextUnits, u'x');
                GridPlugin::AddRow(grid, { GridPlugin::Text(text) }, row);
            }
            GridPlugin::EndRows(grid);
            // The organizer category, whose grids the case model lists.
            grid->Node.SetType(grid->Node.UserData, 4);
            const int gridId = static_cast<int>(static_cast<Model::INodeWrapper*>(grid->Node.UserData)->GetID());
            QList<uint32_t> rows;
            writing->GridReads().GetRowsForGrid(gridId, rows, nullptr);
            ASSERT_EQ(rows.size(), Rows);
            const QVariant value
                = Scalar(*writing, QStringLiteral("SELECT ID_DATA FROM CELLS WHERE ID_ROW = ?"), { rows.at(DamagedRow) });
            const QByteArray stored
                = Scalar(*writing, QStringLiteral("SELECT DATA FROM DATAS WHERE ID = ?"), { value }).toByteArray();
            Execute(*writing, QStringLiteral("UPDATE DATAS SET DATA = ? WHERE ID = ?"), { damage(stored), value });
        }
        Open(path);
    }

    void StartSearch(const QString& text) { emit view_.signalStartSearch(text); }
    void StartWordListSearch(const QString& name) { emit view_.signalStartSearchWordList(folder_.File(name)); }

    // The view's calls of the search (its hits, its end and the boxes) once it has ended by either end.
    QStringList EndedSearchCalls()
    {
        QStringList calls;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                calls += NewCalls();
                return calls.contains(Finished) || calls.contains(Aborted);
            },
            WaitMs));
        // The box of a damaged case comes right after the end; the stop returns once the thread has ended.
        controller_->searchManager_->Stop();
        QCoreApplication::sendPostedEvents();
        calls += NewCalls();
        QStringList kept;
        for (const QString& call : calls)
            if (call.startsWith(QStringLiteral("slotSearch")) || call.startsWith(QStringLiteral("slotShowMessage")))
                kept.append(call);
        return kept;
    }
};

// The hits of the rows before the damaged one, as the view lists them.
QStringList HitsBeforeTheDamage()
{
    QStringList hits;
    for (int row = 0; row < DamagedRow; ++row)
        hits.append(QStringLiteral("slotSearchItemFound needle|%1").arg(row));
    return hits;
}

// The last byte of the block before the last: deciphered, the final block's padding changes, which no padding allows.
QByteArray PaddingBroken(const QByteArray& stored)
{
    QByteArray broken = stored;
    broken[broken.size() - 17] = static_cast<char>(broken.at(broken.size() - 17) ^ 0xff);
    return broken;
}

// Stored values come in whole blocks of 16 bytes: one cut inside a block cannot be deciphered.
QByteArray Cut(const QByteArray& stored)
{
    return stored.left(17);
}

struct SearchEnd {
    const char* name;
    // Makes and opens the case, then starts the search as the view does.
    std::function<void(ControllerSearchEndTest&)> start;
    QStringList calls;
};

void PrintTo(const SearchEnd& end, std::ostream* out)
{
    *out << end.name;
}

class SearchEndTableTest : public ControllerSearchEndTest, public ::testing::WithParamInterface<SearchEnd> { };

TEST_P(SearchEndTableTest, TheViewHearsHowTheSearchEndedWithTheHitsFoundBefore)
{
    GetParam().start(*this);
    EXPECT_EQ(Joined(EndedSearchCalls()), Joined(GetParam().calls));
}

const SearchEnd SearchEnds[] = {
    { "a grid cell's value that cannot be deciphered",
        [](ControllerSearchEndTest& test) {
            test.OpenNotesWithDamage(false, Cut);
            test.StartSearch(Term);
        },
        HitsBeforeTheDamage() + QStringList { Aborted, DamageBox } },
    { "a long text whose last piece cannot be deciphered",
        [](ControllerSearchEndTest& test) {
            test.OpenNotesWithDamage(true, PaddingBroken);
            test.StartSearch(Term);
        },
        HitsBeforeTheDamage() + QStringList { Aborted, DamageBox } },
    { "a word list that cannot be read",
        [](ControllerSearchEndTest& test) {
            test.OpenNotesWithDamage(false, [](const QByteArray& stored) { return stored; });
            test.StartWordListSearch(QStringLiteral("missing-words.txt"));
        },
        { WordListBox, Aborted } },
    // The row the others are told from: nothing damaged, every row found.
    { "nothing damaged",
        [](ControllerSearchEndTest& test) {
            test.OpenNotesWithDamage(false, [](const QByteArray& stored) { return stored; });
            test.StartSearch(Term);
        },
        HitsBeforeTheDamage()
            + QStringList { QStringLiteral("slotSearchItemFound needle|3"), QStringLiteral("slotSearchItemFound needle|4"),
                QStringLiteral("slotSearchItemFound needle|5"), Finished } },
};

INSTANTIATE_TEST_SUITE_P(Ends, SearchEndTableTest, ::testing::ValuesIn(SearchEnds));

} // namespace
