// The plug-in side node classes over stand-in host tables.

#include "pluginmanager/pluginside/Binary.h"
#include "pluginmanager/pluginside/Folder.h"
#include "pluginmanager/pluginside/Grid.h"
#include "tests/pluginmanager/FakeNodeTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

// All fake nodes log into one shared list, so it has to be emptied before each test; entries left
// by an earlier test would break the exact comparisons of the call log below.
class NodeClassesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeNode::Calls().clear();
        rootNode_.name = u"Phone";
    }

    // Declared before root_ because root_ takes the address of this node's table; members are
    // destroyed in reverse order, so the table also outlives the folder that points to it.
    FakeNode rootNode_;
    PluginManager::Folder root_ { &rootNode_.folderTable };
};

// Gives nullopt when the call returns normally, so a missing throw fails the comparison with the
// expected text. An exception of another type passes through and fails the test.
std::optional<std::string> RuntimeErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

// Notes which kind of node it was handed.
class KindVisitor : public PluginManager::INodeVisitor {
public:
    void VisitFolder(PluginManager::Folder&) override { kinds += "folder "; }
    void VisitBinary(PluginManager::Binary&) override { kinds += "binary "; }
    void VisitGrid(PluginManager::Grid&) override { kinds += "grid "; }
    // Each visit appends a word and a space, so the text records both kind and order, and ends in
    // a space.
    std::string kinds;
};

} // namespace

TEST_F(NodeClassesTest, NamesTypesAndPropertiesGoThroughTheEntries)
{
    EXPECT_EQ(root_.GetName(), u"Phone");
    EXPECT_EQ(root_.SetName(u""), 1);
    EXPECT_EQ(root_.GetName(), u"");
    EXPECT_EQ(root_.SetType(12), 1);
    EXPECT_EQ(root_.GetType(), 12);

    PluginManager::PropertiesGrid properties;
    properties.AddProperty({ u"IMEI", u"490154203237518" });
    properties.AddProperty({ u"Model", u"" });
    root_.SetProperties(properties);
    EXPECT_EQ(root_.GetProperties().GetRows().size(), 2u);
    EXPECT_EQ(root_.GetProperties().GetProperty(u"IMEI"), u"490154203237518");
    // An update with no rows leaves none of the two set above, so the fake node replaces its
    // properties here and does not merge them.
    root_.UpdateProperties(PluginManager::PropertiesGrid());
    EXPECT_TRUE(root_.GetProperties().GetRows().empty());
    // The log must match entry for entry. "SetName " ends in a space because the name was empty,
    // and GetProperties appears twice after SetProperties because each getter call asks the table
    // again instead of using a kept copy.
    EXPECT_EQ(FakeNode::Calls(),
        (std::vector<std::string> { "GetName", "SetName ", "GetName", "SetType 12", "GetType", "SetProperties 2", "GetProperties",
            "GetProperties", "UpdateProperties 0", "GetProperties" }));
}

TEST_F(NodeClassesTest, AnEntryAnsweringZeroThrowsItsOperationsText)
{
    // Zero is a refusal for these entries, and each wrapper must turn it into a runtime_error with
    // its own text. The match is exact, down to the capital U in "Can't Update properties".
    rootNode_.answer = 0;
    const std::pair<const char*, std::function<void()>> cases[] = {
        { "Can't get name", [&] { root_.GetName(); } },
        { "Can't set name", [&] { root_.SetName(u"x"); } },
        { "Can't get type", [&] { root_.GetType(); } },
        { "Can't set type", [&] { root_.SetType(1); } },
        { "Can't get properties", [&] { root_.GetProperties(); } },
        { "Can't set properties", [&] { root_.SetProperties({}); } },
        { "Can't Update properties", [&] { root_.UpdateProperties({}); } },
        { "Can't get internal info", [&] { root_.GetInternalInfo(); } },
        { "Can't set internal info", [&] { root_.SetInternalInfo({}); } },
    };
    for (const auto& [text, call] : cases)
        EXPECT_EQ(RuntimeErrorOf(call), std::string(text));
}

TEST_F(NodeClassesTest, FoldersKnowTheirPathAndCompareByTableAndPath)
{
    const PluginManager::Folder a = root_.CreateFolder(u"A", { u"A" });
    // No path is passed, so b's path is built from its parent's: {A} plus the name B gives {A, B}.
    // Creating it through a temporary copy of a also shows that a copy carries the path along.
    PluginManager::Folder b = PluginManager::Folder(a).CreateFolder(u"B");
    EXPECT_EQ(b.GetPath(), (PluginManager::Folder::Path { u"A", u"B" }));
    EXPECT_EQ(b.GetName(), u"B");
    EXPECT_TRUE(root_.GetPath().empty());

    // Built from the table alone, this folder has no path, so it differs from b although both
    // share one table. Equality needs table and path to agree.
    const PluginManager::Folder sameTable(b.GetCallbacks());
    EXPECT_NE(sameTable, b);
    EXPECT_EQ(PluginManager::Folder(b.GetCallbacks(), b.GetPath()), b);
    PluginManager::Folder assigned;
    assigned = b;
    EXPECT_EQ(assigned, b);
}

TEST_F(NodeClassesTest, ACreateEntryThatWritesNoTableFailsThoughItAnsweredZero)
{
    // The fake entry now leaves its output table unwritten, and that has to be enough for each
    // create call to throw instead of returning a node without a table.
    rootNode_.writesChildTables = false;
    EXPECT_EQ(RuntimeErrorOf([&] { root_.CreateGrid(u"Calls"); }), "<CreateGrid> [ERROR]: Can't create grid");
    EXPECT_EQ(RuntimeErrorOf([&] { root_.CreateFolder(u"Calls"); }), "<CreateFolder> [ERROR]: Can't create folder");
    EXPECT_EQ(RuntimeErrorOf([&] { root_.CreateBinary(u"Calls"); }), "<CreateBinary> [ERROR]: Can't create binary");
}

TEST_F(NodeClassesTest, ParentsAndTheRootsMissingParent)
{
    PluginManager::Grid grid = root_.CreateGrid(u"Calls");
    EXPECT_TRUE(grid.HasParent());
    EXPECT_EQ(grid.GetParent().GetCallbacks(), root_.GetCallbacks());
    EXPECT_TRUE(grid.GetParent().GetPath().empty());

    EXPECT_FALSE(root_.HasParent());
    // Asking the root for its parent does not throw; it yields a folder with a null table, whose
    // later calls fail one by one.
    PluginManager::Folder none = root_.GetParent();
    EXPECT_EQ(none.GetCallbacks(), nullptr);
    // Cleared here so that the final check covers just the calls made on the folder without a
    // table: they must fail before reaching an entry.
    FakeNode::Calls().clear();
    EXPECT_EQ(RuntimeErrorOf([&] { none.GetName(); }), "Can't get name");
    EXPECT_EQ(RuntimeErrorOf([&] { none.CreateFolder(u"x"); }), "<CreateFolder> [ERROR]: Can't create folder");
    EXPECT_EQ(RuntimeErrorOf([&] { none.GetChildren(nullptr); }), "<GetChildren> [ERROR]: method not support");
    EXPECT_TRUE(FakeNode::Calls().empty());
}

TEST_F(NodeClassesTest, ARemovedNodeIsDetached)
{
    PluginManager::Binary binary = root_.CreateBinary(u"photo.jpg");
    EXPECT_EQ(root_.GetChildren(nullptr), 1);
    EXPECT_TRUE(binary.Remove());
    // Cleared after the removal, which itself goes through the host table, so that the log shows
    // what the detached binary still calls: nothing.
    FakeNode::Calls().clear();
    EXPECT_EQ(binary.GetNodeCallbacks(), nullptr);
    EXPECT_EQ(RuntimeErrorOf([&] { binary.GetName(); }), "Can't get name");
    EXPECT_EQ(RuntimeErrorOf([&] { binary.GetWriteStream(2); }), "Can't open stream");
    EXPECT_FALSE(binary.HasParent());
    // A second removal answers false instead of throwing, unlike the name and stream calls above.
    EXPECT_FALSE(binary.Remove());
    EXPECT_TRUE(FakeNode::Calls().empty());
}

TEST_F(NodeClassesTest, BinaryStreamsOpenForWritingAndReading)
{
    PluginManager::Binary binary = root_.CreateBinary(u"photo.jpg");
    FakeNode::Calls().clear();
    EXPECT_NE(binary.GetWriteStream(2), nullptr);
    EXPECT_NE(binary.GetWriteStream(1), nullptr);
    // The write modes 2 and 1 reach the entry unchanged, but the 77 given for reading does not:
    // the log shows OpenStream 0.
    EXPECT_NE(binary.GetReadStream(77), nullptr);
    EXPECT_EQ(FakeNode::Calls(), (std::vector<std::string> { "OpenStream 2", "OpenStream 1", "OpenStream 0" }));
}

TEST_F(NodeClassesTest, VisitorsAreDispatchedByKind)
{
    PluginManager::Grid grid = root_.CreateGrid(u"Calls");
    PluginManager::Binary binary = root_.CreateBinary(u"photo.jpg");
    KindVisitor visitor;
    // Held as base pointers, so the visitor method is picked by each node's own Accept and not by
    // the static type at the call.
    PluginManager::INode* nodes[] = { &root_, &grid, &binary };
    for (PluginManager::INode* node : nodes)
        node->Accept(visitor);
    EXPECT_EQ(visitor.kinds, "folder grid binary ");
}
