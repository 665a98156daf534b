#pragma once

#include "pluginmanager/contract/NodeCallbacks.h"

#include <cstdint>
#include <string>
#include <vector>

// What a plug-in does with a grid table: it holds the table pointer and calls its entries.
namespace GridPlugin {

// One cell as a plug-in hands it over: a type tag and its bytes.
struct Cell {
    int32_t type;
    std::vector<uint8_t> bytes;
};
using Row = std::vector<Cell>;

Cell Text(const std::u16string& text);
Cell Int(int32_t value);

PluginManager::GridCallbacks* CreateGrid(PluginManager::FolderCallbacks* folder, const std::u16string& name);
void SetCaptions(PluginManager::GridCallbacks* grid, const std::vector<std::u16string>& captions);
void AddRow(PluginManager::GridCallbacks* grid, const Row& row, int rowIndex);
void EndRows(PluginManager::GridCallbacks* grid);

// The reads, copied out of the host's records and freed as a plug-in frees them: a cell's type tag and
// bytes, and for the text tags (1 to 3) its text up to the terminator. A cell without data reads as no
// bytes and no text at all.
struct ReadCell {
    bool hasData;
    std::u16string text;
    int32_t type;
    std::vector<uint8_t> bytes;
};
// The text of a text cell, the decimal digits of an integer cell (tags 6 and 11), else empty.
std::u16string TextOf(const ReadCell& cell);
std::vector<ReadCell> GetRow(PluginManager::GridCallbacks* grid, int rowIndex);
int GetRowCount(PluginManager::GridCallbacks* grid);
std::vector<std::u16string> GetCaptions(PluginManager::GridCallbacks* grid);

} // namespace GridPlugin
