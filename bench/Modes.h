/*
 * Ties each mode name to the function that runs it, so that FindMode can turn "grid" into RunGrid.
 */
#pragma once

#include "bench/ModeTable.h"

#include <vector>

namespace Bench {

int RunBinary();
int RunExport();
int RunGrid();
int RunSeal();
int RunSearch();
int RunValidate();
int RunValidateRows();

// The modes of case-bench.
inline const std::vector<Mode>& Modes()
{
    // Static, so that a pointer FindMode returns into it stays valid.
    static const std::vector<Mode> modes { { "binary", &RunBinary }, { "export", &RunExport }, { "grid", &RunGrid },
        { "seal", &RunSeal }, { "search", &RunSearch }, { "validate", &RunValidate }, { "validate-rows", &RunValidateRows } };
    return modes;
}

} // namespace Bench
