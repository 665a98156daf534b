#pragma once

#include "pluginmanager/contract/InternalInfo.h"
#include "pluginmanager/contract/NodeCallbacks.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Stand-in host tables for the plug-in side node classes: a tree of nodes in memory, each with the three
// tables filled by entries that note every call. Answers and failures are set per node.
struct FakeNode {
    FakeNode();
    FakeNode(const FakeNode&) = delete;
    FakeNode& operator=(const FakeNode&) = delete;

    // The answer of the entries that report success with non-zero.
    int32_t answer = 1;
    // Whether the create entries write the new child's table.
    bool writesChildTables = true;
    // The row index that AddRow refuses with 0, and the one at which it throws, or -1.
    int32_t refusedRow = -1;
    int32_t throwingRow = -1;
    int32_t endRowsAnswer = 1;
    bool endRowsThrows = false;

    std::u16string name;
    int32_t type = 0;
    std::vector<std::pair<std::u16string, std::u16string>> properties;
    FakeNode* parent = nullptr;
    std::vector<std::unique_ptr<FakeNode>> children;
    // What the grid entries served and read back.
    std::vector<std::u16string> storedCaptions;
    std::vector<std::vector<std::u16string>> storedRows;

    PluginManager::FolderCallbacks folderTable {};
    PluginManager::GridCallbacks gridTable {};
    PluginManager::BinaryCallbacks binaryTable {};

    // Every call of every node, in order, such as "SetName Contacts" or "AddRow 2: 1/12 8/0".
    static std::vector<std::string>& Calls();
};

std::string Narrow(const std::u16string& text);
