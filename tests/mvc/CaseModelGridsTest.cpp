// The case model's grid models over a case written by the SIM-card reader's stand-in: its two grids, "ADN"
// (3 rows) and "Messages" (2 rows), carry node type 4, so the case holds the organizer category (8) alone.

#include "model/DatabaseModel.h"
#include "model/grid/GridWrapper.h"
#include "mvc/MVC_Model.h"
#include "tests/model/GridPlugin.h"
#include "tests/model/WorkerThread.h"
#include "tests/mvc/support/CaseModelFixture.h"
#include "widgets/CustomTableWidget.h"
#include "widgets/WaitDialogWidget.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using ModelViewController::GridModel;
using ModelViewController::MVC_Model;

constexpr int32_t SimCardReaderId = 3;
constexpr int RecoveredDataNodeType = 27;

// A SIM card whose phonebook and SMS the organizer holds, so that one category has two grids.
const char* const OrganizerSimCard = R"({ "pluginId": 3, "deviceName": "Organizer SIM", "connect": [ { "step": "pin" } ],
  "features": [ { "name": "Phonebook", "contentType": 8, "steps": [ { "step": "folder", "name": "Phonebook", "steps": [
    { "step": "grid", "name": "ADN",
      "columns": [ { "name": "Index", "type": "int" }, { "name": "Name", "type": "text" }, { "name": "Number", "type": "text" } ],
      "rows": [ [ 1, "Anna Berg", "+4917012345601" ], [ 2, "Bruno Carl", "+4917012345602" ], [ 3, "Zoë Ødegård", "+4791234567" ] ] },
    { "step": "grid", "name": "Messages", "columns": [ { "name": "Number", "type": "text" }, { "name": "Text", "type": "text" } ],
      "rows": [ [ "+4917012345601", "See you at nine." ], [ "+4917012345602", "Running late" ] ] } ] } ] } ] })";

// What a wait dialog looked like when it was shown.
struct ShownWaitDialog {
    QStringList texts;
    Qt::WindowFlags flags;
    bool hasParent;
    bool progressHidden;
};

// Notes every wait dialog that is shown while it lives.
class WaitDialogWatch : public QObject {
public:
    WaitDialogWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~WaitDialogWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::vector<ShownWaitDialog> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<WaitDialogWidget*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            ShownWaitDialog seen { {}, dialog->windowFlags(), dialog->parent() != nullptr, true };
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                seen.texts.append(label->text());
            if (const QProgressBar* bar = dialog->findChild<QProgressBar*>())
                seen.progressHidden = bar->isHidden();
            shown.push_back(seen);
        }
        return false;
    }
};

// Every list of grid models the model sends, kept whole.
std::vector<QVector<GridModel>>& RecordGridModels(MVC_Model& model, std::vector<QVector<GridModel>>& sent)
{
    QObject::connect(
        &model, &MVC_Model::signalGridModelsChanged, [&sent](const QVector<GridModel>& grids) { sent.push_back(grids); });
    return sent;
}

QStringList Names(const QVector<GridModel>& grids)
{
    QStringList names;
    for (const GridModel& grid : grids)
        names.append(grid.name);
    return names;
}

std::vector<std::u16string> Texts(const std::vector<GridPlugin::ReadCell>& cells)
{
    std::vector<std::u16string> texts;
    for (const auto& cell : cells)
        texts.push_back(GridPlugin::TextOf(cell));
    return texts;
}

class CaseModelGridsTest : public CaseModelFixture {
protected:
    void SetUp() override
    {
        CaseModelFixture::SetUp();
        RecordGridModels(*model_, sent_);
    }

    // Opens a copy of the filled case, changed first when asked; the case is acquired once per process.
    void OpenFilledCase(const std::function<void(Model::DatabaseModel&)>& change = {})
    {
        OpenAcquiredCopy(
            QStringLiteral("filled"),
            [this] {
                const QString file = CasePath(QStringLiteral("organizer-sim.json"));
                QFile scenario(file);
                ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
                scenario.write(OrganizerSimCard);
                scenario.close();
                view_.AnswerPin(QStringLiteral("1234"));
                Acquire(SimulatedDevice(SimCardReaderId, file));
            },
            change);
    }

    // The IDs of the case's grids in the order they were written.
    std::vector<int> GridIds()
    {
        std::vector<int> ids;
        QSqlQuery query = Execute(*model_->GetDatabaseModel(), QStringLiteral("SELECT ID FROM GRIDS ORDER BY ID"));
        while (query.next())
            ids.push_back(query.value(0).toInt());
        return ids;
    }

    std::vector<QVector<GridModel>> sent_;
};

TEST_F(CaseModelGridsTest, SelectingAGridCategoryBuildsItsTablesOnceBehindAWaitDialog)
{
    OpenFilledCase();
    ASSERT_EQ(model_->GetContentFeatures(), QVector<int>({ 8 }));
    const std::vector<int> ids = GridIds();
    ASSERT_EQ(ids.size(), 2u);

    WaitDialogWatch watch;
    model_->slotSetSelected(0);
    model_->slotSetSelected(0);

    ASSERT_EQ(sent_.size(), 2u);
    const QVector<GridModel>& grids = sent_[0];
    EXPECT_EQ(Names(grids), QStringList({ "ADN", "Messages" }));
    ASSERT_EQ(grids.size(), 2);
    for (int i = 0; i < grids.size(); ++i) {
        EXPECT_EQ(grids[i].gridId, ids[static_cast<size_t>(i)]);
        EXPECT_FALSE(grids[i].empty);
        ASSERT_NE(grids[i].table, nullptr);
        EXPECT_EQ(grids[i].table->parent(), nullptr);
        // The second selection sends the same tables again.
        EXPECT_EQ(sent_[1][i].table, grids[i].table);
    }
    EXPECT_EQ(grids[0].table->rowCount(), 3);
    EXPECT_EQ(grids[1].table->rowCount(), 2);
    EXPECT_EQ(model_->GetGridGroups().at(0).size(), 2);

    ASSERT_EQ(watch.shown.size(), 1u);
    EXPECT_TRUE(
        watch.shown[0].texts.contains(QCoreApplication::translate("ModelViewController::MVC_Model", "WaitDialog.Loading")));
    EXPECT_EQ(watch.shown[0].flags & (Qt::Tool | Qt::FramelessWindowHint), Qt::Tool | Qt::FramelessWindowHint);
    EXPECT_FALSE(watch.shown[0].hasParent);
    EXPECT_TRUE(watch.shown[0].progressHidden);

    // The next open starts without grids; a quiet fill reads them without a table, dialog or signal, and the
    // examiner's selection then makes the tables behind the wait dialog.
    OpenFilledCase();
    sent_.clear();
    ASSERT_TRUE(model_->GetGridGroups().at(0).isEmpty());
    model_->FillModels(0, true);
    const QVector<GridModel>& quiet = model_->GetGridGroups().at(0);
    EXPECT_EQ(Names(quiet), QStringList({ "ADN", "Messages" }));
    for (int i = 0; i < quiet.size(); ++i) {
        EXPECT_FALSE(quiet[i].empty);
        EXPECT_EQ(quiet[i].gridId, ids[static_cast<size_t>(i)]);
        EXPECT_EQ(quiet[i].table, nullptr);
    }
    EXPECT_EQ(watch.shown.size(), 1u);
    EXPECT_TRUE(sent_.empty());

    model_->slotSetSelected(0);
    EXPECT_EQ(watch.shown.size(), 2u);
    ASSERT_EQ(sent_.size(), 1u);
    ASSERT_EQ(sent_[0].size(), 2);
    EXPECT_EQ(sent_[0][1].table->rowCount(), 2);
    EXPECT_EQ(sent_[0][0].table, model_->GetGridGroups().at(0).at(0).table);
}

TEST_F(CaseModelGridsTest, NoPositionEmptiesTheViewUnlessQuietAndUnknownPositionsAreIgnored)
{
    OpenFilledCase();
    model_->FillModels(-1, true);
    EXPECT_TRUE(sent_.empty());
    model_->FillModels(-1, false);
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_TRUE(sent_[0].isEmpty());

    sent_.clear();
    model_->FillModels(1, false);
    model_->slotSetSelected(1);
    model_->slotSetSelected(-2);
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(model_->GetGridGroups().at(0).isEmpty());
}

// A quiet fill (an export's or a search's) makes the tables but sends nothing, so the view stays on the category
// the examiner looks at; a selection sends the same tables.
TEST_F(CaseModelGridsTest, RecoveredDataSendsItsGridsWhenSelectedButNotOnAQuietFill)
{
    // The "Messages" grid's item becomes recovered data.
    OpenFilledCase([](Model::DatabaseModel& database) {
        Execute(database,
            QStringLiteral("UPDATE KRITEMS SET ICON = ? WHERE ID = (SELECT ID_KRITEM FROM GRIDS WHERE ID ="
                           " (SELECT MAX(ID) FROM GRIDS))"),
            { RecoveredDataNodeType });
    });
    ASSERT_EQ(model_->GetContentFeatures(), QVector<int>({ 8, 128 }));

    WaitDialogWatch watch;
    model_->FillModels(1, true);
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(watch.shown.empty());
    const QVector<GridModel>& quietly = model_->GetGridGroups().at(1);
    ASSERT_EQ(Names(quietly), QStringList({ "Messages" }));
    ASSERT_TRUE(quietly[0].table);
    const CustomTableWidget* made = quietly[0].table.get();

    model_->slotSetSelected(1);
    ASSERT_EQ(sent_.size(), 1u);
    ASSERT_EQ(sent_[0].size(), 1);
    EXPECT_EQ(sent_[0][0].table.get(), made);
    EXPECT_EQ(Names(model_->GetGridGroups().at(0)), QStringList());

    model_->slotSetSelected(0);
    ASSERT_EQ(sent_.size(), 2u);
    EXPECT_EQ(Names(sent_[1]), QStringList({ "ADN" }));
}

// A table shows each row of its grid once, however a changed or damaged case numbers them, in the order of their
// numbers, and its size never comes from a number: a row numbered a billion once made the table ask for a billion
// header sections.
TEST_F(CaseModelGridsTest, TableShowsEveryRowOnceWhateverTheirNumbers)
{
    struct Numbers {
        const char* name;
        // Sets the numbers of the rows of "ADN" ("Anna Berg", "Bruno Carl", "Zoë Ødegård" in the order written).
        const char* statement;
        QStringList names;
        // The rows the grid's item counts, changed with the numbers; 0 leaves the count.
        int items = 0;
    };
    const Numbers cases[] = {
        { "second row numbered a billion", "IIF(SEQUENCE_NUMBER = 2, 1000000000, SEQUENCE_NUMBER)",
            { "Anna Berg", "Zoë Ødegård", "Bruno Carl" } },
        { "numbered from five", "SEQUENCE_NUMBER + 4", { "Anna Berg", "Bruno Carl", "Zoë Ødegård" } },
        { "one bit flipped far out", "IIF(SEQUENCE_NUMBER = 2, 538976258, SEQUENCE_NUMBER)",
            { "Anna Berg", "Zoë Ødegård", "Bruno Carl" } },
        { "one bit flipped onto the next row", "IIF(SEQUENCE_NUMBER = 2, 3, SEQUENCE_NUMBER)",
            { "Anna Berg", "Bruno Carl", "Zoë Ødegård" } },
        { "third row numbered a billion, its item counting as many", "IIF(SEQUENCE_NUMBER = 3, 1000000000, SEQUENCE_NUMBER)",
            { "Anna Berg", "Bruno Carl", "Zoë Ødegård" }, 1000000000 },
        { "third row at the largest number, its item counting as many", "IIF(SEQUENCE_NUMBER = 3, 2147483647, SEQUENCE_NUMBER)",
            { "Anna Berg", "Bruno Carl", "Zoë Ødegård" }, 2147483647 },
    };
    for (const Numbers& numbers : cases) {
        SCOPED_TRACE(numbers.name);
        OpenFilledCase([&numbers](Model::DatabaseModel& database) {
            Execute(database,
                QStringLiteral("UPDATE \"ROWS\" SET SEQUENCE_NUMBER = %1 WHERE ID_GRID = (SELECT MIN(ID) FROM GRIDS)")
                    .arg(QLatin1String(numbers.statement)));
            if (numbers.items != 0)
                Execute(database,
                    QStringLiteral(
                        "UPDATE KRITEMS SET ITEMS = ? WHERE ID = (SELECT ID_KRITEM FROM GRIDS WHERE ID = (SELECT MIN(ID)"
                        " FROM GRIDS))"),
                    { numbers.items });
        });
        sent_.clear();
        model_->slotSetSelected(0);
        ASSERT_EQ(sent_.size(), 1u);
        ASSERT_EQ(Names(sent_[0]), QStringList({ "ADN", "Messages" }));
        const QAbstractItemModel* table = sent_[0][0].table->model();
        ASSERT_EQ(table->rowCount(), 3);
        QStringList shown;
        for (int row = 0; row < table->rowCount(); ++row)
            shown.append(table->data(table->index(row, 1)).toString());
        EXPECT_EQ(shown, numbers.names);
    }
}

TEST_F(CaseModelGridsTest, WorkerReadsARealGridThroughTheModelAndGetsTheTablesErrors)
{
    int secondRow = 0;
    OpenFilledCase([&secondRow](Model::DatabaseModel& database) {
        // The second row of "ADN" holds a value of no known type, which its table cannot show.
        QSqlQuery rows = Execute(database,
            QStringLiteral("SELECT ID FROM \"ROWS\" WHERE ID_GRID = (SELECT MIN(ID) FROM GRIDS) ORDER BY SEQUENCE_NUMBER"));
        ASSERT_TRUE(rows.next() && rows.next());
        secondRow = rows.value(0).toInt();
        Execute(database,
            QStringLiteral("UPDATE DATAS SET \"TYPE\" = 99 WHERE ID IN (SELECT ID_DATA FROM CELLS WHERE ID_ROW = ?)"),
            { secondRow });
    });
    const int adn = GridIds().at(0);

    // Nothing filled yet: the model shows no such grid.
    Model::GridTableCopy unfilled;
    model_->slotGetTable(adn, &unfilled);
    EXPECT_FALSE(unfilled.found);

    // The worker's first read has the model fill its grids quietly.
    WaitDialogWatch watch;
    Model::GridWrapper wrapper(model_->GetDatabaseModel(), model_.get());
    wrapper.SetID(static_cast<uint32_t>(adn));
    PluginManager::GridCallbacks* grid = wrapper.GetCallbacks();
    struct Reads {
        int rows;
        std::vector<std::u16string> captions;
        std::vector<GridPlugin::ReadCell> first, third;
    };
    const Reads reads = OnWorker([grid] {
        return Reads { GridPlugin::GetRowCount(grid), GridPlugin::GetCaptions(grid), GridPlugin::GetRow(grid, 0),
            GridPlugin::GetRow(grid, 2) };
    });
    EXPECT_EQ(reads.rows, 3);
    EXPECT_EQ(reads.captions, (std::vector<std::u16string> { u"Index", u"Name", u"Number" }));
    EXPECT_EQ(Texts(reads.first), (std::vector<std::u16string> { u"1", u"Anna Berg", u"+4917012345601" }));
    EXPECT_EQ(Texts(reads.third), (std::vector<std::u16string> { u"3", u"Zoë Ødegård", u"+4791234567" }));
    EXPECT_TRUE(watch.shown.empty());
    EXPECT_TRUE(sent_.empty());
    // Only the grid read has a table.
    const QVector<GridModel>& group = model_->GetGridGroups().at(0);
    ASSERT_EQ(group.size(), 2);
    EXPECT_NE(group[0].table, nullptr);
    EXPECT_EQ(group[1].table, nullptr);

    try {
        OnWorker([grid] { return GridPlugin::GetRow(grid, 1); });
        ADD_FAILURE() << "the unreadable row was read as if readable";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Unknown data type.");
    }
}

class QueuedRequestTest : public CaseModelGridsTest, public testing::WithParamInterface<bool> { };

// A worker's request to fill every model, queued on this thread before a selection as a blocking queued request is,
// is never answered inside the selection's fill, whose lock it would take again (the fill shows its wait dialog all
// along). The selection reads the case in waits that serve events before its fill: the thread's first use of the case
// attaches it in one, and the tables' first reads come in another, attached or not. The request is answered there,
// before the tables, and fills quietly, making none.
TEST_P(QueuedRequestTest, RequestQueuedBeforeASelectionIsAnsweredOutsideItsFill)
{
    const bool attached = GetParam();
    OpenFilledCase();
    if (attached)
        model_->GetDatabaseModel()->LifeCycle().CurrentConnection();
    bool ranInsideFill = false;
    bool ranBeforeTheTables = false;
    std::shared_ptr<CustomTableWidget> seenByRequest;
    std::atomic_bool queued { false };
    std::atomic_bool answered { false };
    std::thread worker([&] {
        QSemaphore answer;
        QMetaObject::invokeMethod(
            model_.get(),
            [&] {
                const QWidgetList windows = QApplication::topLevelWidgets();
                ranInsideFill = std::any_of(windows.begin(), windows.end(),
                    [](const QWidget* window) { return qobject_cast<const WaitDialogWidget*>(window) && window->isVisible(); });
                ranBeforeTheTables = sent_.empty();
                if (!ranInsideFill)
                    model_->slotFillAllModels();
                seenByRequest = model_->GetGridGroups().at(0).value(0).table;
                answer.release();
            },
            Qt::QueuedConnection);
        queued = true;
        answer.acquire();
        answered = true;
    });
    while (!queued)
        QThread::yieldCurrentThread();

    model_->slotSetSelected(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered.load(); }, 20000));
    worker.join();

    EXPECT_FALSE(ranInsideFill);
    EXPECT_TRUE(ranBeforeTheTables);
    ASSERT_EQ(sent_.size(), 1u);
    ASSERT_EQ(sent_[0].size(), 2);
    ASSERT_TRUE(sent_[0][0].table);
    EXPECT_FALSE(seenByRequest);
}

INSTANTIATE_TEST_SUITE_P(Attach, QueuedRequestTest, testing::Bool(),
    [](const testing::TestParamInfo<bool>& info) { return info.param ? "Attached" : "FirstUse"; });

TEST_F(CaseModelGridsTest, TablesLiveAsLongAsTheirLastRecord)
{
    OpenFilledCase();
    model_->slotSetSelected(0);
    ASSERT_EQ(sent_.size(), 1u);
    GridModel kept = sent_[0].at(0);
    const QPointer<CustomTableWidget> table = kept.table.get();
    const QPointer<CustomTableWidget> other = sent_[0].at(1).table.get();
    sent_.clear();

    model_->ClearModels();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(model_->GetGridGroups().isEmpty());
    EXPECT_TRUE(other.isNull());
    ASSERT_FALSE(table.isNull());

    {
        const GridModel copy = kept;
        kept = GridModel();
        EXPECT_EQ(copy.table.get(), table.data());
        EXPECT_EQ(copy.name, QStringLiteral("ADN"));
    }
    // Released with deleteLater: gone once deferred deletions have run.
    EXPECT_FALSE(table.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(table.isNull());
}

} // namespace
