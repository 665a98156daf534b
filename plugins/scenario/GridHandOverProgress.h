#pragma once

#include "pluginmanager/contract/NodeCallbacks.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace Scenario {

// A grid's host table that tells how far the hand-over of its rows got. The host stores a big grid's rows for
// minutes, and a progress panel that stays at "0%" meanwhile looks hung; so once a hand-over has taken longer than
// the interval, every interval reports the rows handed over so far. A short hand-over reports nothing. Captions,
// rows, the end of the rows and the grid's name (for a failure's text) go on to the host's own table unchanged; the
// hand-over uses no other entry.
class GridHandOverProgress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The rows handed over so far, of all the grid's rows. An exception it throws ends the hand-over.
    using Report = std::function<void(int64_t handed, int64_t total)>;

    static constexpr std::chrono::milliseconds Interval { 500 };

    GridHandOverProgress(
        const PluginManager::GridCallbacks& host, int64_t rowCount, Report report, Clock clock = std::chrono::steady_clock::now);
    GridHandOverProgress(const GridHandOverProgress&) = delete;
    GridHandOverProgress& operator=(const GridHandOverProgress&) = delete;

    // The table to hand the captions and rows through; it lives as long as this object.
    PluginManager::GridCallbacks* Table() { return &table_; }

private:
    static GridHandOverProgress& Of(void* userData) { return *static_cast<GridHandOverProgress*>(userData); }
    static int32_t GetName(void* userData, void* context, PluginManager::NameReceiver receiver);
    static int32_t SetCaptions(void* userData, const PluginManager::CaptionData* captions, int32_t count);
    static int32_t AddRow(void* userData, const PluginManager::CellData* cells, int32_t count, int32_t rowIndex);
    static int32_t EndRows(void* userData);

    const PluginManager::GridCallbacks& host_;
    const int64_t rowCount_;
    const Report report_;
    const Clock clock_;
    std::chrono::steady_clock::time_point nextReport_;
    PluginManager::GridCallbacks table_ {};
};

} // namespace Scenario
