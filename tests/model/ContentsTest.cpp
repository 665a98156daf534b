/*
 * Checks how a case is searched by the icon codes of its items, and how item names and tree paths
 * are read back. The fixture's helpers hang items, grids and binaries below the root, and the
 * tests then query the same database_ for content flags, ids, names and paths. Some tests also
 * change rows directly by SQL to reach states that the helpers do not make, such as a null name or
 * a loop of parents.
 */
#include "model/CaseCorruptedException.h"
#include "model/ContentFeatures.h"
#include "model/DatabaseModel.h"
#include "tests/model/GridFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ContentsTest : public GridFixture {
protected:
    // A folder item under the root with the ICON code, as a plug-in's SetType leaves it.
    int AddItem(int icon, const QString& name = QStringLiteral("item"), int parent = 0)
    {
        // A parent of 0 stands for the root.
        return NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_KRITEM (?, ?, ?, ?, ?, ?)"),
            { parent ? parent : static_cast<int>(root_->GetID()), name, icon, 3, 0, 0 });
    }
    // Each call makes an item of its own and returns the grid's id, not the item's; AddBinary does
    // the same for binaries.
    int AddGrid(int icon) { return database_->AddGridItem(AddItem(icon)); }
    int AddBinary(int icon) { return database_->AddBinaryItem(AddItem(icon)); }
};

TEST_F(ContentsTest, ItemCodesGiveEachContentFlagOnceInAscendingOrder)
{
    struct Case {
        std::vector<int> icons;
        QList<uint32_t> flags;
    };
    // Codes are inserted in the order written, while flags are expected sorted and without
    // repeats: { 26, 1, 36 } gives { 1, 512, 2048 }, and { 20, 30 } gives a single 128.
    const std::vector<Case> cases {
        { { 10, 5 }, {} },
        { { 4, 11 }, { 8 } },
        { { 20, 30 }, { 128 } },
        { { 26, 1, 36 }, { 1, 512, 2048 } },
        { { 35, 21, 40, 0, 8, 9, 12, 19, 22 }, {} },
        { { 2, 3, 6, 7, 25, 23, 24, 39 }, { 2, 4, 16, 32, 64, 256, 2048 } },
    };
    for (const auto& item : cases) {
        // Each row needs a case without the items of the row before; the root stays because
        // AddItem hangs new items from it.
        Execute(*database_, QStringLiteral("DELETE FROM KRITEMS WHERE ID <> ?"), { static_cast<int>(root_->GetID()) });
        for (int icon : item.icons)
            AddItem(icon);
        // The root's own code (0) is no content.
        EXPECT_EQ(database_->GetDatabaseContents(), item.flags);
    }
    // No code below 100 may map to 1024, the bit that the expected flags skip between 512 and
    // 2048.
    for (uint32_t icon = 0; icon < 100; ++icon)
        EXPECT_NE(Model::ContentFeatures::FlagOfIcon(icon), 1024u);
}

TEST_F(ContentsTest, GridsBinariesAndItemsAreFoundByTheirCodes)
{
    const int contacts = AddGrid(1);
    const int messages = AddGrid(2);
    const int moreMessages = AddGrid(2);
    // The answer follows the order of the codes asked for, then the order of creation: both grids
    // of code 2 come before the one of code 1, although that was made first.
    EXPECT_EQ(database_->GetGridsIDsByContent({ 2, 1 }),
        (QList<uint32_t> { uint32_t(messages), uint32_t(moreMessages), uint32_t(contacts) }));
    // For grids an empty list of codes finds nothing, whereas the binary and item queries below
    // take it as no filter and return everything.
    EXPECT_TRUE(database_->GetGridsIDsByContent({}).isEmpty());
    // The same grids with their names, a null name read as an empty text as the grid's own read gives it.
    Execute(*database_, QStringLiteral("UPDATE KRITEMS SET NAME = NULL WHERE ID = (SELECT ID_KRITEM FROM GRIDS WHERE ID = ?)"),
        { moreMessages });
    const QVector<QPair<uint32_t, QString>> named = database_->GetNamedGridsByContent({ 2, 1 });
    ASSERT_EQ(named.size(), 3);
    for (const auto& grid : named)
        EXPECT_EQ(grid.second, database_->GetGridName(static_cast<int>(grid.first)));
    EXPECT_EQ(named[0], qMakePair(uint32_t(messages), QStringLiteral("item")));
    // QString's == treats null and empty as equal, so the loop above cannot tell them apart.
    EXPECT_FALSE(named[1].second.isNull());
    EXPECT_TRUE(named[1].second.isEmpty());

    const int picture = AddBinary(6);
    const int video = AddBinary(7);
    // Each pair holds the binary's id first and the id of its item second.
    const auto pictures = database_->GetBinariesKrItemsIdsByContent({ 6 });
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].first, uint32_t(picture));
    EXPECT_EQ(static_cast<int>(pictures[0].second), database_->GetKRITEMSIDByBinaryID(picture));
    EXPECT_EQ(database_->GetBinariesKrItemsIdsByContent({ 6, 7 }).size(), 2);
    EXPECT_EQ(database_->GetBinariesKrItemsIdsByContent({}).size(), 2);
    EXPECT_EQ(database_->GetKRITEMSIDByBinaryID(video + 100), -1);

    EXPECT_EQ(database_->GetKRITEMSIDsByContent({ 1, 2 }).size(), 3);
    EXPECT_EQ(database_->GetKRITEMSIDsByContent({}).size(), 6); // the root and five items
    EXPECT_EQ(database_->GetGrids().size(), 3);

    int icon = -1;
    const int itemOfContacts = NewId(*database_, QStringLiteral("SELECT ID_KRITEM FROM GRIDS WHERE ID = ?"), { contacts });
    EXPECT_EQ(database_->GetGridIDsByKRItemID(itemOfContacts, icon), contacts);
    EXPECT_EQ(icon, 1);
    // The variable still holds 1 from the call before, so the 0 checked next shows that a lookup
    // without a grid writes it too.
    EXPECT_EQ(database_->GetGridIDsByKRItemID(static_cast<int>(root_->GetID()), icon), 0);
    EXPECT_EQ(icon, 0);
}

TEST_F(ContentsTest, NamesAndTreePathsKeepEveryCharacter)
{
    const int root = static_cast<int>(root_->GetID());
    EXPECT_EQ(database_->GetTreePath(root), QStringLiteral("Device"));
    const int contacts = AddItem(10, QString::fromUtf8("Контакты 😀"));
    const int unnamed = AddItem(10, QString(), contacts);
    const int phonebook = AddItem(1, QStringLiteral("Phonebook"), unnamed);
    // The unnamed item between the two adds no part of its own, so the path has no doubled
    // backslash.
    EXPECT_EQ(database_->GetTreePath(phonebook), QString::fromUtf8("Device\\Контакты 😀\\Phonebook"));
    EXPECT_EQ(database_->GetNameByKrItemID(contacts), QString::fromUtf8("Контакты 😀"));
    // An id that no item has gives an empty name, and likewise an empty path, rather than an
    // error.
    EXPECT_EQ(database_->GetNameByKrItemID(phonebook + 100), QString());
    EXPECT_EQ(database_->GetTreePath(phonebook + 100), QString());

    auto* named = GridPlugin::CreateGrid(rootTable_, u"Журнал звонков");
    EXPECT_EQ(database_->GetGridName(GridId(named)), QString::fromUtf8("Журнал звонков"));
}

// A changed case may make an item its own ancestor: the path is then damage, never a walk that goes round for ever.
TEST_F(ContentsTest, TreePathOfAnItemThatIsItsOwnAncestorIsDamage)
{
    const int folder = AddItem(10, QStringLiteral("Folder"));
    const int child = AddItem(10, QStringLiteral("Child"), folder);
    const int grandchild = AddItem(1, QStringLiteral("Grandchild"), child);
    struct Loop {
        const char* name;
        int item;
        int parent;
    };
    // The loops are one, two and three items long. In the second the walk starts at the
    // grandchild, which lies outside the loop of folder and child, so watching only for a return
    // to the starting item would miss it.
    const Loop loops[] = {
        { "its own parent", grandchild, grandchild },
        { "the child of its own child", folder, child },
        { "the child of its grandchild", folder, grandchild },
    };
    for (const Loop& loop : loops) {
        SCOPED_TRACE(loop.name);
        Execute(*database_, QStringLiteral("UPDATE KRITEMS SET ID_PARENT = ? WHERE ID = ?"), { loop.parent, loop.item });
        EXPECT_THROW(database_->GetTreePath(grandchild), Model::Utils::CaseCorruptedException);
        // Puts the true parent back, the root for the folder and the child for the grandchild, so
        // that each row tests one loop alone and the final path is whole again.
        Execute(*database_, QStringLiteral("UPDATE KRITEMS SET ID_PARENT = ? WHERE ID = ?"),
            { loop.item == folder ? static_cast<int>(root_->GetID()) : child, loop.item });
    }
    EXPECT_EQ(database_->GetTreePath(grandchild), QStringLiteral("Device\\Folder\\Child\\Grandchild"));
}

} // namespace
