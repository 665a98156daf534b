// A plug-in module, loaded as the loader loads plug-ins, writes an evidence tree into a real case through
// the acquisition table and the plug-in side classes; the case is then read back from the file.

#include "acquisition/AcquisitionHandler.h"
#include "model/tree/FolderWrapper.h"
#include "pluginmanager/contract/PluginExports.h"
#include "pluginmanager/contract/PluginInterfaces.h"
#include "pluginmanager/contract/Session.h"
#include "pluginmanager/pluginside/Folder.h"
#include "tests/acquisition/fixtures/TreeFiles.h"
#include "tests/acquisition/support/HandlerCaseFixture.h"
#include "tests/model/RowCells.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

#include <dlfcn.h>

#include <algorithm>
#include <memory>

namespace {

const int32_t HostVersion[4] = { 1, 0, 0, 7 };

// The factories of the tree plug-in; the module stays loaded, as plug-ins do while the program runs.
struct TreePluginModule {
    TreePluginModule()
    {
        void* module = dlopen(TREE_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!module)
            return;
        createSession = reinterpret_cast<PluginManager::CreateSessionFunction>(dlsym(module, "VkrCreateSession"));
        createPlugin = reinterpret_cast<PluginManager::CreatePluginFunction>(dlsym(module, "VkrCreatePlugin"));
    }
    PluginManager::CreateSessionFunction createSession = nullptr;
    PluginManager::CreatePluginFunction createPlugin = nullptr;
};

const TreePluginModule& TreePlugin()
{
    static const TreePluginModule module;
    return module;
}

// A stored grid as text: its captions and the first cell of each row.
QString DescribeGrid(Model::DatabaseModel& database, Model::INodeWrapper& grid)
{
    QStringList captions;
    database.GridReads().GetCaptionsForGrid(static_cast<int>(grid.GetID()), captions);
    QList<uint32_t> rowIds;
    database.GridReads().GetRowsForGrid(static_cast<int>(grid.GetID()), rowIds, nullptr);
    QStringList rows;
    for (uint32_t rowId : rowIds) {
        const QStringList texts = RowTexts(database, rowId);
        rows.append(texts.value(0));
    }
    return QStringLiteral("<%1>%2").arg(captions.join(','), rows.join(','));
}

// A stored node as text: name, type and properties in name order, a grid's contents, then the node's
// children in name order. The root's time stamp is checked for its form and shown without its value.
QString Describe(Model::DatabaseModel& database, Model::INodeWrapper& node)
{
    int type = -1;
    node.GetType(&type);
    const PluginManager::PropertyData* items = nullptr;
    const int count = node.GetProperties(&items);
    QStringList properties;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf16(items[i].name);
        QString value = QString::fromUtf16(items[i].value);
        if (name == "Program timestamp"
            && QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(value).hasMatch())
            value = "*";
        properties.append(name + '=' + value);
    }
    properties.sort();
    QStringList children;
    for (const auto& child : node.GetSubNodes())
        children.append(Describe(database, *child));
    children.sort();
    const QString contents = node.IsGrid() ? DescribeGrid(database, node) : QString();
    return QStringLiteral("%1(%2){%3}%4[%5]")
        .arg(node.GetName())
        .arg(type)
        .arg(properties.join(';'), contents, children.join(','));
}

// The stored form of the plug-in's files: their item codes from detection (a picture 6, a video 25, other
// data keeps 5) and the size and digests of exactly the bytes written.
QString DescribeFiles()
{
    const QHash<QString, int> codes { { "photo.png", 6 }, { "clip.mp4", 25 }, { "data.bin", 5 } };
    QStringList files;
    for (const TreeFiles::File& file : TreeFiles::All()) {
        const QString name = QString::fromStdU16String(file.name);
        const QByteArray bytes(reinterpret_cast<const char*>(file.bytes.data()), static_cast<int>(file.bytes.size()));
        files.append(QStringLiteral("%1(%2){Acquired file size =%3;MD5=%4;SHA1=%5}[]")
                         .arg(name)
                         .arg(codes.value(name, -1))
                         .arg(bytes.size())
                         .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()),
                             QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())));
    }
    files.sort();
    return QStringLiteral("Files(10){}[%1]").arg(files.join(','));
}

using PluginTreeTest = HandlerCaseFixture;

} // namespace

TEST_F(PluginTreeTest, APluginWritesAnEvidenceTreeIntoTheCase)
{
    ASSERT_NE(TreePlugin().createSession, nullptr) << dlerror();
    const QString path = CasePath();
    auto database = OpenEmptyCase(path);
    handler_->SetModel(database.get());

    PluginManager::SessionCallbacks table = *handler_->GetTable();
    std::unique_ptr<PluginManager::ASession> session(TreePlugin().createSession(HostVersion, &table));
    ASSERT_NE(dynamic_cast<PluginManager::Session*>(session.get()), nullptr);
    std::unique_ptr<PluginManager::IPlugin> plugin(TreePlugin().createPlugin(session.get()));
    auto* acquisition = dynamic_cast<PluginManager::AcquisitionPlugin*>(plugin.get());
    ASSERT_NE(acquisition, nullptr);
    for (PluginManager::IFeature* feature : acquisition->GetFeatures(session.get()))
        feature->Acquire(session.get());
    EXPECT_EQ(manager_.Reports(), (QStringList { "progress 0|Evidence tree||", "total 100" }));

    // The plug-in side reads the tree back through the tables.
    PluginManager::Folder root = session->GetRootNode();
    PluginManager::ChildData* children = nullptr;
    ASSERT_EQ(root.GetChildren(&children), 3);
    EXPECT_EQ(PluginManager::Folder(static_cast<PluginManager::FolderCallbacks*>(children[0].table)).GetName(), u"Contacts");
    EXPECT_EQ(PluginManager::Folder(static_cast<PluginManager::FolderCallbacks*>(children[1].table)).GetName(), u"Messages");
    EXPECT_EQ(PluginManager::Folder(static_cast<PluginManager::FolderCallbacks*>(children[2].table)).GetName(), u"Files");
    plugin.reset();
    session.reset();

    // The file holds the tree.
    database->Close();
    Model::DatabaseModel reopened(nullptr);
    ASSERT_TRUE(reopened.Open(path, 9));
    const auto storedRoot = reopened.GetRootNode();
    ASSERT_NE(storedRoot, nullptr);
    EXPECT_EQ(Describe(reopened, *storedRoot).toStdString(),
        QString::fromUtf16(u"Phone(0){IMEI=490154203237518;Program timestamp=*}"
                           u"[Contacts(1){}[SIM(10){Owner=Zoë's \"card\";Slot=2}[]],%1,"
                           u"Messages(10){}[Broken(4){}<Text>kept,kept,kept[],Calls(4){}<Number,Duration>555-0100,555-0199[]]]")
            .arg(DescribeFiles())
            .toStdString());
}
