#include "model/DatabaseModel.h"
#include "mvc/MVC_Model.h"
#include "mvc/SearchManager.h"
#include "tests/mvc/support/FakeMainWindow.h"
#include "tests/mvc/support/ScenarioCaseFixture.h"
#include "widgets/CustomTableWidget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <ostream>

namespace {

using ModelViewController::MVC_Model;

const int WaitMs = 60000;

// Every category the search places hits in, each hit where the test can tell its position: the contacts
// hit in the second contacts grid, the picture second in its list, the second recovered file. The grid of
// node type 12 belongs to no category.
const QByteArray HarbourScenario = R"({ "pluginId": 3, "deviceName": "Harbour SIM", "features": [
  { "name": "Phonebook", "contentType": 1, "steps": [
    { "step": "grid", "name": "Contacts", "nodeType": 1, "columns": [ { "name": "Name", "type": "text" }, { "name": "Number", "type": "text" } ],
      "rows": [ [ "Anna", "+100" ] ] },
    { "step": "grid", "name": "Contacts 2", "nodeType": 1, "columns": [ { "name": "Name", "type": "text" }, { "name": "Address", "type": "text" } ],
      "rows": [ [ "Ben", "Quay 1" ], [ "Cora", "Harbour Road 5" ] ] },
    { "step": "grid", "name": "Loose", "nodeType": 12, "columns": [ { "name": "Text", "type": "text" } ], "rows": [ [ "harbour loose" ] ] },
    { "step": "binary", "name": "quay.png", "media": "png" },
    { "step": "binary", "name": "harbour-1.png", "media": "png" },
    { "step": "binary", "name": "harbour-clip.mp4", "media": "mp4" } ] },
  { "name": "SMS", "contentType": 2, "steps": [
    { "step": "grid", "name": "Skype chats", "nodeType": 36, "columns": [ { "name": "Text", "type": "text" } ], "rows": [ [ "harbour skype" ] ] } ] },
  { "name": "Deleted SMS", "contentType": 128, "steps": [
    { "step": "grid", "name": "Deleted", "nodeType": 27, "columns": [ { "name": "Text", "type": "text" } ], "rows": [ [ "harbour deleted" ] ] },
    { "step": "binary", "name": "deleted-1.bin", "nodeType": 20, "size": 100, "seed": 1 },
    { "step": "binary", "name": "deleted-2.bin", "nodeType": 20, "size": 100, "seed": 2 } ] } ] })";

// The found categories of the case, in the order the model lists them.
enum Position { Contacts, Pictures, Multimedia, RecoveredData, Skype };

QString Label(const char* key)
{
    return QCoreApplication::translate("ModelViewController::MVC_Constants", key);
}

struct PlacedHit {
    QString term;
    int contentFeature;
    int memberIndex;
    QString categoryLabel;
    int rowIndex;
    int columnIndex;
};

bool operator==(const PlacedHit& a, const PlacedHit& b)
{
    return a.term == b.term && a.contentFeature == b.contentFeature && a.memberIndex == b.memberIndex
        && a.categoryLabel == b.categoryLabel && a.rowIndex == b.rowIndex && a.columnIndex == b.columnIndex;
}

void PrintTo(const PlacedHit& hit, std::ostream* out)
{
    *out << hit.term.toStdString() << " bit " << hit.contentFeature << " member " << hit.memberIndex << " \""
         << hit.categoryLabel.toStdString() << "\" cell " << hit.rowIndex << "," << hit.columnIndex;
}

int IdOf(MVC_Model& model, const char* statement, const char* name)
{
    return Scalar(*model.GetDatabaseModel(), QString::fromLatin1(statement), { QString::fromLatin1(name) }).toInt();
}

int BinaryIdOf(MVC_Model& model, const char* name)
{
    return IdOf(model,
        "SELECT BINARIES.ID FROM BINARIES INNER JOIN KRITEMS ON KRITEMS.ID = BINARIES.ID_KRITEM WHERE KRITEMS.NAME = ?", name);
}

int GridIdOf(MVC_Model& model, const char* name)
{
    return IdOf(
        model, "SELECT GRIDS.ID FROM GRIDS INNER JOIN KRITEMS ON KRITEMS.ID = GRIDS.ID_KRITEM WHERE KRITEMS.NAME = ?", name);
}

// The case model on a case acquired from a scenario, opened as the program opens it.
class SearchedCaseFixture : public ScenarioCaseFixture {
protected:
    void Open(const QByteArray& scenario, const QVector<int>& categories)
    {
        mainWindow_ = std::make_unique<FakeMainWindow>();
        model_ = std::make_unique<MVC_Model>(mainWindow_.get());
        ASSERT_TRUE(model_->OpenCase(ScenarioCaseCopy(scenario)));
        ASSERT_EQ(model_->GetContentFeatures(), categories);
    }

    void TearDown() override
    {
        model_.reset();
        mainWindow_.reset();
        ScenarioCaseFixture::TearDown();
    }

    std::unique_ptr<FakeMainWindow> mainWindow_;
    std::unique_ptr<MVC_Model> model_;
};

class CaseModelSearchTest : public SearchedCaseFixture {
protected:
    void SetUp() override
    {
        ScenarioCaseFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Open(HarbourScenario, { 1, 16, 32, 128, 2048 }));
        QObject::connect(model_.get(), &MVC_Model::signalSearchItemFound, [this](const Model::SearchResult& hit, int id) {
            EXPECT_EQ(id, static_cast<int>(placed_.size()));
            placed_.push_back(
                { hit.term, hit.contentFeature, hit.memberIndex, hit.categoryLabel, hit.rowIndex, hit.columnIndex });
        });
    }

    // Searches the case for the term through the search manager, as the controller wires it.
    void Search(const QString& term)
    {
        SearchManager manager;
        QObject::connect(&manager, &SearchManager::signalItemFound, model_.get(), &MVC_Model::slotSearchItemFound);
        QSignalSpy finished(&manager, &SearchManager::signalFinished);
        manager.SetModel(model_->GetDatabaseModel());
        manager.SetSearchText(term);
        ASSERT_EQ(manager.Start(), SearchManager::StartOutcome::Started);
        ASSERT_TRUE(finished.wait(WaitMs));
    }

    int BinaryIdOf(const char* name) { return ::BinaryIdOf(*model_, name); }
    int GridIdOf(const char* name) { return ::GridIdOf(*model_, name); }

    // The search's hits placed, then a stored recovered file and a Skype cell with a label of its own
    // handed in as a search over their names would hand them.
    void PlaceEveryKindOfHit()
    {
        Search(QStringLiteral("harbour"));
        Model::SearchResult file;
        file.term = QStringLiteral("deleted");
        file.binaryId = BinaryIdOf("deleted-2.bin");
        model_->slotSearchItemFound(file);
        Model::SearchResult labelled;
        labelled.term = QStringLiteral("labelled");
        labelled.gridId = GridIdOf("Skype chats");
        labelled.categoryLabel = QStringLiteral("Chats");
        labelled.rowIndex = 0;
        labelled.columnIndex = 0;
        model_->slotSearchItemFound(labelled);
    }

    std::vector<PlacedHit> placed_;
};

TEST_F(CaseModelSearchTest, EveryHitIsFiledUnderItsCategoryWithItsPositionThere)
{
    ASSERT_TRUE(model_->GetGridGroups()[Contacts].isEmpty());
    ASSERT_TRUE(model_->GetGridGroups()[RecoveredData].isEmpty());
    PlaceEveryKindOfHit();

    const QString harbour = QStringLiteral("harbour");
    const std::vector<PlacedHit> expected {
        // The contacts grids were filled for it: the second one holds the cell.
        { harbour, 1, 1, Label("Feature.Contacts"), 1, 1 },
        // The cell of the grid in no category is dropped.
        // A Skype hit keeps the label it came with.
        { harbour, 2048, 0, QString(), 0, 0 },
        // The recovered data's grids were never filled either.
        { harbour, 128, 0, Label("Feature.RecoveredData"), 0, 0 },
        { harbour, 16, 1, Label("Feature.Graphics"), -1, -1 },
        { harbour, 32, 0, Label("Feature.Multimedia"), -1, -1 },
        { QStringLiteral("deleted"), 128, 1, Label("Feature.RecoveredData"), -1, -1 },
        { QStringLiteral("labelled"), 2048, 0, QStringLiteral("Chats"), 0, 0 },
    };
    EXPECT_EQ(placed_, expected);
    EXPECT_EQ(model_->GetGridGroups()[Contacts].size(), 2);
    // Placing hits makes no table: a category of many grids would hold the GUI thread while they are made.
    for (const ModelViewController::GridModel& grid : model_->GetGridGroups()[Contacts])
        EXPECT_EQ(grid.table, nullptr);

    // A new search starts from an empty list.
    model_->ClearSearchResults();
    placed_.clear();
    Search(QStringLiteral("quay"));
    EXPECT_EQ(placed_,
        (std::vector<PlacedHit> { { QStringLiteral("quay"), 1, 1, Label("Feature.Contacts"), 0, 1 },
            { QStringLiteral("quay"), 16, 0, Label("Feature.Graphics"), -1, -1 } }));
}

// A case whose recovered data holds a file and no grid, whose multimedia holds no file, with a grid of no category.
// Every hit a search brings here passes the recovered data's grids and the multimedia's files on its way: read once,
// they are not read again for each hit while the case stays as it is (a read per hit held the search thread for a case
// read on each of thousands of file hits).
const QByteArray ShelfScenario = R"({ "pluginId": 3, "deviceName": "Shelf", "features": [
  { "name": "Phonebook", "contentType": 1, "steps": [
    { "step": "grid", "name": "Contacts", "nodeType": 1, "columns": [ { "name": "Name", "type": "text" } ], "rows": [ [ "Anna" ] ] },
    { "step": "grid", "name": "Loose", "nodeType": 12, "columns": [ { "name": "Text", "type": "text" } ], "rows": [ [ "shelf" ] ] },
    { "step": "binary", "name": "shelf.png", "media": "png" },
    { "step": "folder", "name": "Clips", "nodeType": 7, "steps": [] } ] },
  { "name": "Deleted SMS", "contentType": 128, "steps": [
    { "step": "binary", "name": "shelf.bin", "nodeType": 20, "size": 100, "seed": 1 } ] } ] })";

class CaseModelShelfTest : public SearchedCaseFixture {
protected:
    void SetUp() override
    {
        ScenarioCaseFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(Open(ShelfScenario, { 1, 16, 32, 128 }));
    }
};

TEST_F(CaseModelShelfTest, HitsReadACategoryWithoutGridsOnceNotOncePerHit)
{
    QSignalSpy placed(model_.get(), &MVC_Model::signalSearchItemFound);
    // The transactions started in the case file so far; each read of the case starts one.
    const auto transactions = [this] {
        return Scalar(*model_->GetDatabaseModel(), QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE")).toLongLong();
    };
    Model::SearchResult picture;
    picture.binaryId = BinaryIdOf(*model_, "shelf.png");
    Model::SearchResult recovered;
    recovered.binaryId = BinaryIdOf(*model_, "shelf.bin");
    Model::SearchResult loose;
    loose.gridId = GridIdOf(*model_, "Loose");
    const struct {
        const char* hit;
        const Model::SearchResult& result;
        bool filed;
    } rows[] = { { "a picture's name", picture, true }, { "a recovered file's name", recovered, true },
        { "a cell of a grid in no category", loose, false } };
    const int hitsPerRow = 20;
    // The first hits read what the open left for the categories' first fill.
    for (const auto& row : rows)
        model_->slotSearchItemFound(row.result);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hit);
        placed.clear();
        const qint64 before = transactions();
        const size_t linesBefore = LogLines().size();
        for (int hit = 0; hit < hitsPerRow; ++hit)
            model_->slotSearchItemFound(row.result);
        // The count's own read starts one; the engine may start one of its own now and then, never one per hit.
        EXPECT_LE(transactions() - before, 3);
        EXPECT_EQ(placed.count(), row.filed ? hitsPerRow : 0);
        // A hit that reads nothing says nothing new in the log, and starts no loader.
        const std::vector<std::string> lines = LogLines();
        EXPECT_EQ(std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(linesBefore), lines.end(),
                      [](const std::string& line) {
                          return line.find("ill grid model") != std::string::npos
                              || line.find("slotFillAllModels") != std::string::npos
                              || line.find("StartLoader") != std::string::npos;
                      }),
            0);
    }
}

// What the view is told, one line per signal, while the receiver lives.
void RecordNavigation(MVC_Model& model, QObject& receiver, QStringList& lines)
{
    QObject::connect(
        &model, &MVC_Model::signalGridModelsChanged, &receiver, [&lines](const QVector<ModelViewController::GridModel>& grids) {
            lines << QStringLiteral("grids %1").arg(grids.size());
        });
    QObject::connect(
        &model, &MVC_Model::signalCurrentGridChanged, &receiver, [&lines](int feature, int grid, int row, int column) {
            lines << QStringLiteral("grid %1 %2 %3 %4").arg(feature).arg(grid).arg(row).arg(column);
        });
    QObject::connect(&model, &MVC_Model::signalCurrentGraphicsChanged, &receiver,
        [&lines](int feature, int index) { lines << QStringLiteral("graphics %1 %2").arg(feature).arg(index); });
    QObject::connect(&model, &MVC_Model::signalCurrentMultimediaChanged, &receiver,
        [&lines](int feature, int index) { lines << QStringLiteral("multimedia %1 %2").arg(feature).arg(index); });
    QObject::connect(&model, &MVC_Model::signalCurrentRecoveredDataChanged, &receiver,
        [&lines](int feature, int index) { lines << QStringLiteral("recovered %1 %2").arg(feature).arg(index); });
}

TEST_F(CaseModelSearchTest, PickingAHitShowsWhatItPointsAt)
{
    PlaceEveryKindOfHit();
    ASSERT_EQ(placed_.size(), 7u);
    // The examiner has the contacts open, where the cell starts hidden; picking its hit brings it back.
    model_->slotSetSelected(Contacts);
    CustomTableWidget* contacts = model_->GetGridGroups()[Contacts][1].table.get();
    ASSERT_NE(contacts, nullptr);
    contacts->hideRow(1);
    contacts->hideColumn(1);

    const struct {
        int index;
        QStringList lines;
    } picks[] = {
        { 4, { "multimedia 2 0" } },
        { 3, { "graphics 1 1" } },
        { 0, { "grids 2", "grid 0 1 1 1" } },
        { 5, { "recovered 3 1" } },
        { 2, { "grids 1", "grid 3 0 0 0" } },
        { 1, { "grids 1", "grid 4 0 0 0" } },
        { -1, {} },
        { 7, {} },
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(pick.index);
        QStringList lines;
        QObject receiver;
        RecordNavigation(*model_, receiver, lines);
        model_->slotSearchResultCurrentIndexChanged(pick.index);
        EXPECT_EQ(lines.join(", ").toStdString(), pick.lines.join(", ").toStdString());
    }
    EXPECT_FALSE(contacts->isRowHidden(1));
    EXPECT_FALSE(contacts->isColumnHidden(1));
    EXPECT_EQ(contacts->currentIndex().row(), 1);
    EXPECT_EQ(contacts->currentIndex().column(), 1);
}

} // namespace
