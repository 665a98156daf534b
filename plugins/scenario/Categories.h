#pragma once

#include "plugins/scenario/Scenario.h"

#include <cstdint>

namespace Scenario {

// The node types that file a feature's grids and binaries under the category its content type names, so that
// a scenario need not give each node its type. None where the content type names no single category whose
// nodes of that kind are content: the host's type stays (a grid 4, a binary 5 or what detection finds).
struct CategoryNodeTypes {
    NodeType grid;
    NodeType binary;
};

CategoryNodeTypes CategoryNodeTypesOf(int32_t contentType);

// The node type of a recovered file. The program captions such a file by the name of the node that holds it.
constexpr int32_t RecoveredFileNodeType = 20;

} // namespace Scenario
