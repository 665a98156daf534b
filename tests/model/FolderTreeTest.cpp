/*
 * Exercises the folder tree of a case from both of its sides: the callback tables that a plugin
 * calls, and the wrapper objects that the host uses. Each test starts with a root named "Device",
 * adds folders through the root's table with the TablePlugin helpers, and then compares what the
 * tables, the wrappers and plain SQL on KRITEMS report. Several tests drop their own references
 * and close or reopen the case, to tell what is stored from what is only held in memory.
 */
#include "model/tree/FolderWrapper.h"
#include "pluginmanager/contract/InternalInfo.h"
#include "tests/model/TablePlugin.h"
#include "tests/model/TreeFixture.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cstring>
#include <stdexcept>

using PluginManager::FolderCallbacks;
using TablePlugin::Folder;
using TablePlugin::Properties;

namespace {

// Holds the root wrapper and a plain pointer to its callback table. The pointer owns nothing, so a
// test that closes the case or replaces the root must take a new table from the new root.
class FolderTreeTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        root_ = database_->CreateRootNode(QStringLiteral("Device"));
        rootTable_ = root_->GetCallbacks().get();
    }
    void TearDown() override
    {
        // The wrapper works on the case through a plain pointer, so it is released before the base
        // class takes the case down.
        root_.reset();
        TreeFixture::TearDown();
    }
    int Count(const QString& statement, const QVariantList& values = {}) { return Scalar(*database_, statement, values).toInt(); }
    // Adds a row of another kind straight to the table, as a later schema might.
    void AddForeignItem(uint32_t parentId, int meaning)
    {
        NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_KRITEM (?, ?, ?, ?, ?, ?)"),
            { static_cast<int>(parentId), QStringLiteral("other"), 1, meaning, 0, 0 });
    }

    std::shared_ptr<Model::FolderWrapper> root_;
    FolderCallbacks* rootTable_ = nullptr;
};

// Drops the first property, which on a root is the time stamp that differs from run to run. The
// list must not be empty.
Properties WithoutTimestamp(Properties properties)
{
    properties.erase(properties.begin());
    return properties;
}

TEST_F(FolderTreeTest, PluginWritesAndReadsBackAFolderTreeThroughTheTables)
{
    // The tree has the shapes that are easy to lose: quotes, Cyrillic text and an emoji, a folder
    // with nothing in it, three levels of nesting, and the siblings "Contacts" and "contacts",
    // which differ only in case and must stay two folders.
    const Folder tree { u"", { { u"IMEI", u"356938035643809" }, { u"Model", u"Phone \"X\" 'Pro'" } },
        { { u"Contacts", { { u"Count", u"2" } },
              { { u"SIM", { { u"ICCID", u"8944" } }, {} },
                  { u"Phone memory", {}, { { u"Пример 😀", { { u"Ключ", u"значение" } }, {} } } } } },
            { u"Messages", {}, {} }, { u"contacts", { { u"Count", u"0" } }, {} } } };
    TablePlugin::WriteContents(rootTable_, tree);

    auto readBack = TablePlugin::Read(rootTable_);
    EXPECT_EQ(readBack.name, u"Device");
    ASSERT_FALSE(readBack.properties.empty());
    EXPECT_EQ(readBack.properties.front().first, u"Program timestamp");
    // The written tree has no name of its own, while the root keeps "Device", so the name is
    // cleared before the two are compared.
    readBack.name.clear();
    readBack.properties = WithoutTimestamp(readBack.properties);
    EXPECT_EQ(readBack, tree);

    // A case opened again reads the same tree from its stored root.
    root_.reset();
    // The path is taken while the case is still open, for use after the close.
    const QString path = database_->GetDatabasePath();
    database_->Close();
    ASSERT_TRUE(database_->Open(path, 9));
    auto stored = database_->GetRootNode();
    ASSERT_TRUE(stored);
    auto reopened = TablePlugin::Read(stored->GetCallbacks().get());
    reopened.name.clear();
    reopened.properties = WithoutTimestamp(reopened.properties);
    EXPECT_EQ(reopened, tree);
}

TEST_F(FolderTreeTest, NamesAreStoredAsUtf16WithTheirTerminator)
{
    const std::u16string name = u"Фото 'a' \"b\" 😀";
    FolderCallbacks* folder = TablePlugin::CreateFolder(rootTable_, name);
    EXPECT_EQ(TablePlugin::GetName(&folder->Node), name);
    // Meaning 3 picks the folder's row and leaves out the root's, which has 2.
    QSqlQuery query = Execute(*database_, QStringLiteral("SELECT NAME FROM KRITEMS WHERE MEANING=3"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QString::fromUtf16(name.c_str()));

    // A rename is a separate statement from the insert, so its quotes are tried as well.
    TablePlugin::SetName(&folder->Node, u"Renamed 'again'");
    EXPECT_EQ(TablePlugin::GetName(&folder->Node), u"Renamed 'again'");
}

TEST_F(FolderTreeTest, RootAndFolderItemsCarryTheirCodes)
{
    FolderCallbacks* folder = TablePlugin::CreateFolder(rootTable_, u"Folder");
    ASSERT_NE(folder, nullptr);
    // Ordering by ID puts the root first, as it was made before the folder.
    QSqlQuery query
        = Execute(*database_, QStringLiteral("SELECT ICON, MEANING, DATATYPE, ID_PARENT, ID FROM KRITEMS ORDER BY ID"));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 0);
    EXPECT_EQ(query.value(1).toInt(), 2);
    EXPECT_EQ(query.value(2).toInt(), 0);
    // The root is the item with no parent: the column is null, not 0.
    EXPECT_TRUE(query.isNull(3));
    EXPECT_EQ(query.value(4).toUInt(), root_->GetID());
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 10);
    EXPECT_EQ(query.value(1).toInt(), 3);
    EXPECT_EQ(query.value(2).toInt(), 0);
    EXPECT_EQ(query.value(3).toUInt(), root_->GetID());

    const Properties rootProperties = TablePlugin::GetProperties(&rootTable_->Node);
    ASSERT_EQ(rootProperties.size(), 1u);
    EXPECT_EQ(rootProperties[0].first, u"Program timestamp");
    // Only the form is checked, as the value depends on the clock: groups of two, two and four
    // digits with dots, then a time with colons.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                    .match(QString::fromUtf16(rootProperties[0].second.c_str()))
                    .hasMatch());
    EXPECT_TRUE(database_->IsRootNodeCreated());
}

TEST_F(FolderTreeTest, RootIsFoundOnceAndHeldUntilReplacedOrClosed)
{
    auto fresh = OpenEmptyCase(CasePath(QStringLiteral("fresh.kr")));
    EXPECT_EQ(fresh->GetRootNode(), nullptr);

    // A new root and closing the case each release the whole wrapper tree.
    TablePlugin::CreateFolder(rootTable_, u"Child");
    // Weak pointers watch the wrappers without keeping them alive, so expired() tells whether the
    // case has let go of them.
    std::weak_ptr<Model::INodeWrapper> child = root_->GetSubNodes().front();
    std::weak_ptr<Model::FolderWrapper> first = root_;
    // The fixture's own reference has to go first, or it would keep the old root alive and the
    // check below would fail.
    root_.reset();
    auto second = database_->CreateRootNode(QStringLiteral("Second"));
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(child.expired());
    EXPECT_EQ(database_->GetRootNode(), second);
    // A held root answers without asking the case.
    Execute(*database_, QStringLiteral("DELETE FROM KRITEMS"));
    EXPECT_EQ(database_->GetRootNode(), second);

    std::weak_ptr<Model::FolderWrapper> held = second;
    // From here only the case holds the second root, so its close is what must release it.
    second.reset();
    database_->Close();
    EXPECT_TRUE(held.expired());
}

TEST_F(FolderTreeTest, TypesAndPropertiesOfFoldersAndOfTheRoot)
{
    FolderCallbacks* folder = TablePlugin::CreateFolder(rootTable_, u"Folder");
    EXPECT_EQ(TablePlugin::GetType(&folder->Node), 10);
    TablePlugin::SetProperties(&folder->Node, { { u"A", u"1" }, { u"B", u"2" } });
    // On a folder the second call replaces the whole list, so A and B are gone and only C is left.
    TablePlugin::SetProperties(&folder->Node, { { u"C", u"3" } });
    EXPECT_EQ(TablePlugin::GetProperties(&folder->Node), (Properties { { u"C", u"3" } }));
    // An update changes a property of the same name and adds the others. Names are case-sensitive:
    // C goes from 3 to 4, while c becomes a second entry.
    TablePlugin::UpdateProperties(&folder->Node, { { u"C", u"4" }, { u"c", u"5" } });
    EXPECT_EQ(TablePlugin::GetProperties(&folder->Node), (Properties { { u"C", u"4" }, { u"c", u"5" } }));

    // The root's type 0 makes SetProperties add or update instead of replacing.
    TablePlugin::SetProperties(&rootTable_->Node, { { u"Model", u"X" } });
    // Model changes from X to Y in its place and IMEI is added after it; the time stamp survives
    // both calls.
    TablePlugin::SetProperties(&rootTable_->Node, { { u"Model", u"Y" }, { u"IMEI", u"1" } });
    EXPECT_EQ(
        WithoutTimestamp(TablePlugin::GetProperties(&rootTable_->Node)), (Properties { { u"Model", u"Y" }, { u"IMEI", u"1" } }));

    TablePlugin::SetType(&folder->Node, 21);
    EXPECT_EQ(TablePlugin::GetType(&folder->Node), 21);
    TablePlugin::SetProperties(&folder->Node, {});
    EXPECT_TRUE(TablePlugin::GetProperties(&folder->Node).empty());
    // With no properties the receiver is still called once, with a null array, so a plugin cannot
    // take the call itself as a sign that there is something to read.
    EXPECT_EQ(TablePlugin::LastReceiverCalls(), 1);
    EXPECT_EQ(TablePlugin::LastReceivedArray(), nullptr);
}

TEST_F(FolderTreeTest, ParentsOfTheRootAndOfAFolder)
{
    FolderCallbacks* folder = TablePlugin::CreateFolder(rootTable_, u"Folder");
    // An address that no table has, so that the null below must have been written by the call.
    FolderCallbacks* parent = reinterpret_cast<FolderCallbacks*>(0x1);
    EXPECT_EQ(rootTable_->Node.GetParent(rootTable_->Node.UserData, &parent), 0);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(rootTable_->Node.HasParent(rootTable_->Node.UserData), 0);
    // The return value is the parent's item ID, and 0 stands for no parent. The table handed out
    // is the very one that the root gave, not a copy.
    EXPECT_EQ(folder->Node.GetParent(folder->Node.UserData, &parent), static_cast<int32_t>(root_->GetID()));
    EXPECT_EQ(parent, rootTable_);
    EXPECT_EQ(folder->Node.HasParent(folder->Node.UserData), 1);
    // The plain parent wrapper of host-side reads.
    auto children = root_->GetSubNodes();
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->GetParent().GetName(), QStringLiteral("Device"));
}

TEST_F(FolderTreeTest, InternalInformationEntriesStoreNothing)
{
    FolderCallbacks* folder = TablePlugin::CreateFolder(rootTable_, u"Folder");
    PluginManager::InternalInfo info;
    info.SetPluginId(37);
    info.SetFeatureName(u"Contacts");
    EXPECT_EQ(folder->Node.SetInternalInfo(folder->Node.UserData, info), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM INTERNALINFO")), 0);
    // The same object is passed back in with its values still set, so this shows that the call
    // reports success and leaves them alone.
    EXPECT_EQ(folder->Node.GetInternalInfo(folder->Node.UserData, &info), 1);
    EXPECT_EQ(info.GetPluginId(), 37);
    EXPECT_EQ(info.GetFeatureName(), u"Contacts");
}

TEST_F(FolderTreeTest, TableWordsOfAFolderRepeatItsNodeTable)
{
    FolderCallbacks* folder = TablePlugin::CreateFolder(rootTable_, u"Folder");
    auto children = root_->GetSubNodes();
    ASSERT_EQ(children.size(), 1u);
    const PluginManager::INodeCallbacks* node = children[0]->GetNodeCallbacks();
    // Compares every byte of the node table, so a callback that was set in only one of the two
    // tables would show here.
    EXPECT_EQ(std::memcmp(node, &folder->Node, sizeof *node), 0);
    // The user data is the wrapper's own address, which is how a plain callback finds its object;
    // the table is of use only while that wrapper lives.
    EXPECT_EQ(folder->Node.UserData, children[0].get());
}

TEST_F(FolderTreeTest, ChildrenListReusesItsEntriesAndAppendsNewChildren)
{
    FolderCallbacks* empty = TablePlugin::CreateFolder(rootTable_, u"Empty");
    // A marker address again: for a folder without children the call returns 0 and does not write
    // the pointer, so a caller has to go by the count.
    PluginManager::ChildData* untouched = reinterpret_cast<PluginManager::ChildData*>(0x1);
    EXPECT_EQ(empty->GetChildren(empty->Node.UserData, &untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<PluginManager::ChildData*>(0x1));

    TablePlugin::CreateFolder(rootTable_, u"Second");
    const auto first = TablePlugin::GetChildren(rootTable_);
    const auto again = TablePlugin::GetChildren(rootTable_);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(again.size(), 2u);
    for (size_t index = 0; index < first.size(); ++index) {
        // A plugin may keep a table from an earlier listing, so listing again must give the same
        // pointers and not new tables.
        EXPECT_EQ(again[index].table, first[index].table);
        EXPECT_EQ(again[index].meaning, 3);
    }
    // A listed table is a table of its own, not the one CreateFolder handed out.
    EXPECT_NE(first[0].table, empty);
    EXPECT_EQ(TablePlugin::GetName(static_cast<PluginManager::INodeCallbacks*>(first[0].table)), u"Empty");

    // An item that no wrapper shows, before a new child, shifts nothing.
    AddForeignItem(root_->GetID(), 7);
    TablePlugin::CreateFolder(rootTable_, u"Third");
    const auto grown = TablePlugin::GetChildren(rootTable_);
    ASSERT_EQ(grown.size(), 3u);
    EXPECT_EQ(grown[0].table, first[0].table);
    EXPECT_EQ(grown[1].table, first[1].table);
    EXPECT_EQ(TablePlugin::GetName(static_cast<PluginManager::INodeCallbacks*>(grown[2].table)), u"Third");
    // One more listing must not append Third a second time.
    EXPECT_EQ(TablePlugin::GetChildren(rootTable_).size(), 3u);
}

TEST_F(FolderTreeTest, RemovingAListedChildMakesTheNextListingFail)
{
    TablePlugin::CreateFolder(rootTable_, u"Kept");
    FolderCallbacks* removed = TablePlugin::CreateFolder(rootTable_, u"Removed");
    TablePlugin::CreateFolder(removed, u"Inner");
    // This listing is needed for the failure below, as it creates the entries, one of which the
    // removal then makes stale.
    ASSERT_EQ(TablePlugin::GetChildren(rootTable_).size(), 2u);

    EXPECT_EQ(removed->Node.Remove(removed->Node.UserData), 1);
    // Four rows were stored: the root, Kept, Removed and Inner. Removing a folder takes its inner
    // folder along, which leaves two.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KRITEMS")), 2);
    // The second attempt shows that the failure lasts: the first one does not drop the stale
    // entry.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            TablePlugin::GetChildren(rootTable_);
            FAIL() << "a removed child was listed";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Unsafe using of FolderWrapper.");
        }
    }
    EXPECT_TRUE(LogHas("Unsafe using of FolderWrapper."));
}

TEST_F(FolderTreeTest, HostSideListingMakesWrappersOfStoredChildren)
{
    TablePlugin::CreateFolder(rootTable_, u"One");
    TablePlugin::CreateFolder(rootTable_, u"Two");
    AddForeignItem(root_->GetID(), 7);
    // The root is released and the case reopened so that the wrappers must be built from stored
    // rows, not from those that CreateFolder left in memory.
    root_.reset();
    const QString path = database_->GetDatabasePath();
    database_->Close();
    ASSERT_TRUE(database_->Open(path, 9));
    auto stored = database_->GetRootNode();
    const auto children = stored->GetSubNodes();
    // Three children are stored, but the one with meaning 7 gets no wrapper.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->GetName(), QStringLiteral("One"));
    EXPECT_EQ(children[1]->GetName(), QStringLiteral("Two"));
    // Compares shared pointers, so the second call must return the same wrapper objects and not
    // equal new ones.
    EXPECT_EQ(stored->GetSubNodes(), children);
}

TEST_F(FolderTreeTest, WrapperOfAMissingItem)
{
    Model::FolderWrapper missing(database_.get(), nullptr, root_->GetCallbacks());
    // No row has this ID, so the reads below find nothing and must answer with empty values
    // instead of failing.
    missing.SetID(999);
    EXPECT_EQ(missing.GetKRItemID(), 999u);
    EXPECT_TRUE(missing.GetName().isEmpty());
    EXPECT_EQ(missing.GetNodeMeaning(), 0u);
    EXPECT_EQ(missing.GetParentNode(), Model::INodeWrapper::NotFound);
    // The type is returned through a pointer, and for a missing item the caller's value stays as
    // it was; callers should set it beforehand.
    int type = 77;
    missing.GetType(&type);
    EXPECT_EQ(type, 77);
    // Renaming a missing item must not create one.
    missing.SetName(QStringLiteral("nothing"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KRITEMS WHERE NAME='nothing'")), 0);

    try {
        // The parent's table is required even though the second argument may be null, as the
        // wrapper made above shows.
        Model::FolderWrapper orphan(database_.get(), nullptr, nullptr);
        FAIL() << "a folder without its parent's table was made";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Parent callback can't be empty");
    }
}

} // namespace
