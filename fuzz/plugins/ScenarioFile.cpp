// Scenario files, which stand in for devices: any text parses or is refused with the format error.
#include "plugins/scenario/ScenarioParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        Scenario::Parse(QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    } catch (const Scenario::FormatError&) {
        // The documented refusal.
    }
    return 0;
}
