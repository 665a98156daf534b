// Compiles the layout checks of the contract's records into every build, with the date-time's: its 36
// bytes in memory are also its stored form in a cell, though the class itself runs on the plug-in side.
#include "pluginmanager/contract/ContractLayout.h"
#include "pluginmanager/pluginside/DateTime.h"

#include <cstddef>
#include <type_traits>

namespace PluginManager {

struct DateTimeLayout {
    static_assert(std::is_standard_layout_v<DateTime>);
    static_assert(std::is_trivially_copyable_v<DateTime>);
    static_assert(sizeof(DateTime) == 36);
    static_assert(offsetof(DateTime, year_) == 0);
    static_assert(offsetof(DateTime, month_) == 4);
    static_assert(offsetof(DateTime, day_) == 8);
    static_assert(offsetof(DateTime, hour_) == 12);
    static_assert(offsetof(DateTime, minute_) == 16);
    static_assert(offsetof(DateTime, second_) == 20);
    static_assert(offsetof(DateTime, millisecond_) == 24);
    static_assert(offsetof(DateTime, timezone_) == 28);
    static_assert(offsetof(DateTime, state_) == 32);
};

} // namespace PluginManager
