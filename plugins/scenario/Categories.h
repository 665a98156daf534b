#pragma once

#include "plugins/scenario/Scenario.h"

#include <cstdint>

namespace Scenario {

// The node types that file a feature's grids and binaries under the category its content type names, so that
// a scenario need not give each node its type: those of the contract's table of categories. None where the
// content type names no single category whose nodes of that kind are content: the host's type stays (a grid 4,
// a binary 5 or what detection finds).
struct CategoryNodeTypes {
    NodeType grid;
    NodeType binary;
};

CategoryNodeTypes CategoryNodeTypesOf(int32_t contentType);

} // namespace Scenario
