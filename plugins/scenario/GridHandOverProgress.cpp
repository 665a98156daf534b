/*
 * Stands between a grid's hand-over and the host's table: the static functions find their object
 * through UserData, call the host's entry with the host's own UserData and return its result.
 * AddRow also reads the clock and reports progress when the interval has passed.
 */
#include "plugins/scenario/GridHandOverProgress.h"

#include <utility>

namespace Scenario {

GridHandOverProgress::GridHandOverProgress(const PluginManager::GridCallbacks& host, int64_t rowCount, Report report, Clock clock)
    : host_(host)
    , rowCount_(rowCount)
    , report_(std::move(report))
    , clock_(std::move(clock))
    , nextReport_(clock_() + Interval)
{
    table_.Node.UserData = this;
    // An entry the host left null stays null here, so a caller that tests for it sees the same
    // table as the host's.
    table_.Node.GetName = host_.Node.GetName ? &GridHandOverProgress::GetName : nullptr;
    table_.SetCaptions = host_.SetCaptions ? &GridHandOverProgress::SetCaptions : nullptr;
    table_.AddRow = host_.AddRow ? &GridHandOverProgress::AddRow : nullptr;
    table_.EndRows = host_.EndRows ? &GridHandOverProgress::EndRows : nullptr;
}

int32_t GridHandOverProgress::GetName(void* userData, void* context, PluginManager::NameReceiver receiver)
{
    const GridHandOverProgress& self = Of(userData);
    return self.host_.Node.GetName(self.host_.Node.UserData, context, receiver);
}

int32_t GridHandOverProgress::SetCaptions(void* userData, const PluginManager::CaptionData* captions, int32_t count)
{
    const GridHandOverProgress& self = Of(userData);
    return self.host_.SetCaptions(self.host_.Node.UserData, captions, count);
}

int32_t GridHandOverProgress::AddRow(void* userData, const PluginManager::CellData* cells, int32_t count, int32_t rowIndex)
{
    GridHandOverProgress& self = Of(userData);
    const int32_t added = self.host_.AddRow(self.host_.Node.UserData, cells, count, rowIndex);
    const auto now = self.clock_();
    // A row for which the host returned 0 is not reported. The next time counts from now, so one
    // slow row leads to one report and not to a burst of overdue ones.
    if (added != 0 && now >= self.nextReport_) {
        self.nextReport_ = now + Interval;
        self.report_(int64_t { rowIndex } + 1, self.rowCount_);
    }
    return added;
}

int32_t GridHandOverProgress::EndRows(void* userData)
{
    const GridHandOverProgress& self = Of(userData);
    return self.host_.EndRows(self.host_.Node.UserData);
}

} // namespace Scenario
