// A grid or stored file whose writing is cut short (the examiner's cancel, the program's close on a signal) keeps what
// was handed over, and the case files it under the category of the whole one: its type is the one the whole one gets.

#include "acquisition/AcquisitionHandler.h"
#include "model/stream/FilesLeftOpen.h"
#include "model/threads/WriteStop.h"
#include "model/tree/FolderWrapper.h"
#include "pluginmanager/contract/ContentCategories.h"
#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/contract/Session.h"
#include "plugins/scenario/DrawnPicture.h"
#include "plugins/scenario/IContentSource.h"
#include "plugins/scenario/SessionHost.h"
#include "tests/acquisition/support/HandlerCaseFixture.h"
#include "tests/acquisition/support/StandinCaseFixture.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const int32_t HostVersion[4] = { 1, 0, 0, 7 };
// The scenario host hands a file over in pieces of this size.
constexpr size_t PieceSize = 64 * 1024;

// Where a write is cut: not at all, before anything is handed over, or after the first rows or piece are stored.
enum class Cut { None, BeforeContent, Midway };
// Rows, or pieces, stored before a cut midway.
constexpr int32_t MidwayCount = 2;

// The case's own root table with its grids' rows counted: a cut midway asks the run to stop as the row after the
// first ones comes, which the case then refuses, as it refuses the rows after a stop.
struct CuttingTables {
    PluginManager::FolderCallbacks root {};
    PluginManager::CreateGridEntry hostCreateGrid = nullptr;
    PluginManager::GridCallbacks grid {};
    PluginManager::AddRowEntry hostAddRow = nullptr;
    int32_t cutAtRow = -1;
    std::function<void()> cut;
};
CuttingTables cutting;

int32_t CuttingAddRow(void* userData, const PluginManager::CellData* cells, int32_t count, int32_t rowIndex)
{
    if (rowIndex == cutting.cutAtRow)
        cutting.cut();
    return cutting.hostAddRow(userData, cells, count, rowIndex);
}

int32_t CuttingCreateGrid(void* userData, const char16_t* name, PluginManager::GridCallbacks** table)
{
    PluginManager::GridCallbacks* host = nullptr;
    const int32_t result = cutting.hostCreateGrid(userData, name, &host);
    if (!host)
        return result;
    cutting.grid = *host;
    cutting.hostAddRow = host->AddRow;
    cutting.grid.AddRow = CuttingAddRow;
    *table = &cutting.grid;
    return result;
}

int32_t CuttingRootNode(PluginManager::FolderCallbacks** root)
{
    PluginManager::FolderCallbacks* host = nullptr;
    const int32_t result = Acquisition::AcquisitionHandler::Instance()->GetTable()->Common.OnGetRootNode(&host);
    if (result != 0 || !host)
        return result;
    cutting.root = *host;
    cutting.hostCreateGrid = host->CreateGrid;
    cutting.root.CreateGrid = CuttingCreateGrid;
    *root = &cutting.root;
    return 0;
}

// A picture that type detection recognises by its first bytes, long enough for several pieces; the run is asked to
// stop as the piece after the first ones is read.
class CuttingPicture : public Scenario::IContentSource {
public:
    CuttingPicture(int32_t cutAtPiece, std::function<void()> cut)
        : bytes_(Scenario::DrawPicture(64, 48, 7))
        , cutAtPiece_(cutAtPiece)
        , cut_(std::move(cut))
    {
        bytes_.resize(3 * PieceSize);
    }
    uint64_t Size() const override { return bytes_.size(); }
    size_t Read(uint8_t* out, size_t capacity) override
    {
        if (reads_++ == cutAtPiece_)
            cut_();
        const size_t count = std::min(capacity, bytes_.size() - position_);
        std::memcpy(out, bytes_.data() + position_, count);
        position_ += count;
        return count;
    }

private:
    std::vector<uint8_t> bytes_;
    const int32_t cutAtPiece_;
    const std::function<void()> cut_;
    int32_t reads_ = 0;
    size_t position_ = 0;
};

struct CutItem {
    bool grid;
    Scenario::NodeType nodeType;
    // The type the whole item is stored with, and the one cut before any of its content: a file that the plug-in does
    // not type is typed by its first bytes, which an empty one lacks.
    int32_t wholeType;
    int32_t emptyType;
};

// Every node type that a category lists, for grids and for stored files, and the items a plug-in does not type.
std::vector<CutItem> CutItems()
{
    std::vector<CutItem> items { { true, std::nullopt, PluginManager::NodeTypeGrid, PluginManager::NodeTypeGrid },
        { false, std::nullopt, PluginManager::NodeTypePicture, PluginManager::NodeTypeFile } };
    for (const PluginManager::ContentCategory& category : PluginManager::ContentCategories) {
        for (size_t index = 0; index < category.gridTypeCount; ++index)
            items.push_back({ true, category.gridTypes[index], category.gridTypes[index], category.gridTypes[index] });
        if (category.fileType != PluginManager::NodeTypeNone)
            items.push_back({ false, category.fileType, category.fileType, category.fileType });
    }
    return items;
}

std::string NameOf(const CutItem& item, Cut cut)
{
    const char* cutName = cut == Cut::None ? "whole" : cut == Cut::BeforeContent ? "cut before its content" : "cut midway";
    return std::string(item.grid ? "grid" : "file") + " of type "
        + (item.nodeType ? std::to_string(*item.nodeType) : std::string("none")) + ", " + cutName;
}

class CutItemsTest : public HandlerCaseFixture {
protected:
    void SetUp() override
    {
        HandlerCaseFixture::SetUp();
        database_ = OpenEmptyCase(CasePath());
        handler_->SetModel(database_.get());
        PluginManager::SessionCallbacks table = *handler_->GetTable();
        PluginManager::Session session(HostVersion, nullptr, &table.Common);
        Scenario::SessionHost(session, Scenario::SessionHost::TopFolder::BelowRoot, &table).WriteDeviceProperties(u"Phone", {});
        handler_->EndWrites();
    }

    void TearDown() override
    {
        handler_->SetModel(nullptr);
        database_.reset();
        HandlerCaseFixture::TearDown();
    }

    // Writes the item below the root as a run's thread writes it, stopped where the cut says; whether it was cut.
    bool Write(const CutItem& item, Cut cut, const std::u16string& name)
    {
        PluginManager::SessionCallbacks table = *handler_->GetTable();
        table.Common.OnGetRootNode = CuttingRootNode;
        PluginManager::Session session(HostVersion, nullptr, &table.Common);
        std::atomic_bool stop { false };
        // As the run's abort: the plug-in's checks and the case's writes both see it.
        cutting.cut = [&stop, &session] {
            stop = true;
            session.Abort();
        };
        cutting.cutAtRow = cut == Cut::Midway ? MidwayCount : -1;
        bool wasCut = false;
        {
            const Model::ScopedWriteStop heedStop(stop);
            const Model::FilesLeftOpenGuard closeLeftOpen;
            Scenario::SessionHost host(session, Scenario::SessionHost::TopFolder::BelowRoot, &table);
            if (cut == Cut::BeforeContent)
                cutting.cut();
            try {
                if (item.grid) {
                    Scenario::GridStep step;
                    step.name = name;
                    step.columns = { { u"Text", PluginManager::ValueText } };
                    step.rows = { { PluginManager::Value(std::u16string(u"given")) } };
                    step.generated.count = 3;
                    step.generated.cells = { Scenario::NumberedText { PluginManager::ValueText, u"row {n}" } };
                    host.WriteGrid(step, item.nodeType);
                } else {
                    CuttingPicture picture(cut == Cut::Midway ? MidwayCount : -1, cutting.cut);
                    host.WriteBinary(name, {}, item.nodeType, picture);
                }
            } catch (const PluginManager::AbortException&) {
                wasCut = true;
            }
        }
        handler_->EndWrites();
        return wasCut;
    }

    // The stored type of the root's child of that name, -1 when there is none.
    int StoredType(const std::u16string& name)
    {
        for (const auto& child : database_->GetRootNode()->GetSubNodes()) {
            if (child->GetName() != QString::fromStdU16String(name))
                continue;
            int type = -1;
            child->GetType(&type);
            return type;
        }
        return -1;
    }

    std::unique_ptr<Model::DatabaseModel> database_;
};

} // namespace

TEST_F(CutItemsTest, ACutGridOrFileIsFiledWhereTheWholeOneIs)
{
    int number = 0;
    for (const CutItem& item : CutItems()) {
        for (const Cut cut : { Cut::None, Cut::BeforeContent, Cut::Midway }) {
            const std::string row = NameOf(item, cut);
            SCOPED_TRACE(row);
            const std::u16string name = u"item " + QString::number(++number).toStdU16String();
            EXPECT_EQ(Write(item, cut, name), cut != Cut::None);
            EXPECT_EQ(StoredType(name), cut == Cut::BeforeContent ? item.emptyType : item.wholeType);
        }
    }
}

// The examiner's cancel, as a signal's close asks it, while a run writes a grid of messages among the contacts: the
// case holds the grid under the messages, where a whole run files it, and not under the organizer.
using CutRunTest = StandinCaseFixture;

TEST_F(CutRunTest, AGridCutByTheRunsStopIsFiledUnderItsOwnCategory)
{
    const QString file = folder_.File("messages.json");
    QFile scenario(file);
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    scenario.write(R"({ "pluginId": 37, "deviceName": "Phone", "features": [ { "name": "Contacts", "contentType": 1, "steps": [
        { "step": "folder", "name": "Contacts", "steps": [ { "step": "grid", "name": "AddressBook",
          "columns": [ { "name": "Name", "type": "text" } ], "rows": [ [ "Ann" ] ] } ] },
        { "step": "message", "caption": "Phone", "text": "Keep the phone connected.", "wait": true },
        { "step": "folder", "name": "Messages", "steps": [ { "step": "grid", "name": "Messages", "nodeType": 2,
          "columns": [ { "name": "Text", "type": "text" } ], "rows": [ [ "first" ], [ "second" ] ] } ] } ] } ] })");
    scenario.close();
    view_.OnMessage([this] { manager_->Abort(); });

    const PluginManager::Status status = Acquire(SimulatedDevice(37, file));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Aborted);
    EXPECT_TRUE(ReadStoredTree().count("Phone/Messages/Messages"));
    EXPECT_EQ(database_->GetDatabaseContents(),
        (QList<uint32_t> { PluginManager::FeatureTypeContacts, PluginManager::FeatureTypeMessages }));
    EXPECT_EQ(SealAndValidate(), QStringList { "good" });
}
