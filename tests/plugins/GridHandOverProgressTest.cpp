// A grid's rows handed over through the reporting table: reports come once per interval after the first interval,
// never for a short hand-over nor for a row the host refused, and everything else reaches the host unchanged.

#include "plugins/scenario/GridHandOverProgress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Scenario::GridHandOverProgress;
using Milliseconds = std::chrono::milliseconds;

// The host's side: counts what reaches it, refuses the row it is told to, and checks it gets its own user data.
struct HostGrid {
    int32_t refusedRow = -1;
    int32_t captions = 0;
    std::vector<int32_t> rows;
    int32_t ends = 0;
    PluginManager::GridCallbacks table {};

    HostGrid()
    {
        table.Node.UserData = this;
        table.SetCaptions = [](void* self, const PluginManager::CaptionData*, int32_t count) {
            static_cast<HostGrid*>(self)->captions += count;
            return 1;
        };
        table.AddRow = [](void* self, const PluginManager::CellData*, int32_t, int32_t index) {
            HostGrid& host = *static_cast<HostGrid*>(self);
            if (index == host.refusedRow)
                return 0;
            host.rows.push_back(index);
            return 1;
        };
        table.EndRows = [](void* self) { return ++static_cast<HostGrid*>(self)->ends; };
    }
};

// A clock that moves on by one step at each look.
GridHandOverProgress::Clock SteppingClock(Milliseconds step)
{
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    return [now, step] { return *now += step; };
}

std::vector<int64_t> HandOver(HostGrid& host, int32_t rowCount, Milliseconds perRow)
{
    std::vector<int64_t> reported;
    GridHandOverProgress progress(
        host.table, rowCount,
        [&](int64_t handed, int64_t total) {
            EXPECT_EQ(total, rowCount);
            reported.push_back(handed);
        },
        SteppingClock(perRow));
    PluginManager::GridCallbacks* table = progress.Table();
    EXPECT_EQ(table->SetCaptions(table->Node.UserData, nullptr, 2), 1);
    for (int32_t row = 0; row < rowCount; ++row)
        EXPECT_EQ(table->AddRow(table->Node.UserData, nullptr, 0, row), row == host.refusedRow ? 0 : 1) << row;
    EXPECT_EQ(table->EndRows(table->Node.UserData), 1);
    return reported;
}

TEST(GridHandOverProgressTest, ReportsOncePerIntervalAfterTheFirst)
{
    const struct {
        int32_t rows;
        Milliseconds perRow;
        int32_t refusedRow;
        std::vector<int64_t> reported;
    } cases[] = {
        { 4, Milliseconds(100), -1, {} },
        { 20, Milliseconds(100), -1, { 5, 10, 15, 20 } },
        { 4, Milliseconds(1000), -1, { 1, 2, 3, 4 } },
        { 4, Milliseconds(1000), 2, { 1, 2, 4 } },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.rows << " rows, " << each.perRow.count() << " ms each");
        HostGrid host;
        host.refusedRow = each.refusedRow;
        EXPECT_EQ(HandOver(host, each.rows, each.perRow), each.reported);
        EXPECT_EQ(host.captions, 2);
        EXPECT_EQ(host.rows.size(), static_cast<size_t>(each.rows - (each.refusedRow >= 0 ? 1 : 0)));
        EXPECT_EQ(host.ends, 1);
    }
}

} // namespace
