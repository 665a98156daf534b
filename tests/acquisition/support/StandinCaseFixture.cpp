/*
 * Drives whole acquisitions and imports into a freshly opened case and reads back what was stored.
 * SetUp loads the plug-ins, opens the case and wires the manager to the scripted view; the run
 * helpers need all three. A run starts the manager and then waits in an event loop on the test's
 * thread, where the worker's questions are answered too. The reading and sealing helpers then work
 * on the same database.
 */
#include "tests/acquisition/support/StandinCaseFixture.h"

#include "acquisition/AcquisitionHandler.h"
#include "model/tree/FolderWrapper.h"
#include "platform/utils/ModuleFolder.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/InternalInfo.h"
#include "tests/acquisition/support/CaseValidation.h"
#include "tests/acquisition/support/RelayManager.h"
#include "tests/acquisition/support/ViewWiring.h"

#include <QSignalSpy>

namespace {

// Whole acquisitions store tiny media and hash every binary; a loaded machine needs its time.
constexpr int RunTimeoutMs = 240000;
constexpr int32_t BackupPluginId = 8198;

Autodetect::DeviceInfo DeviceAt(int32_t pluginId, const std::u16string& path)
{
    return Autodetect::DeviceInfo(
        path, u"Stand-in", pluginId, PluginManager::ConnectionInfo(PluginManager::ConnectionInfo::ByName, u"Stand-in", path));
}

// Walks depth first, parent before children. Items with the same path share one entry, where a
// later value replaces an earlier one of the same property name.
void ReadItems(Model::INodeWrapper& node, const QString& parentPath, StandinCaseFixture::StoredTree& tree)
{
    const QString path = parentPath.isEmpty() ? node.GetName() : parentPath + '/' + node.GetName();
    const PluginManager::PropertyData* items = nullptr;
    const int count = node.GetProperties(&items);
    // Indexing creates the entry, so an item without properties still appears in the tree, with an
    // empty map.
    QMap<QString, QString>& properties = tree[path];
    for (int i = 0; i < count; ++i)
        properties.insert(QString::fromUtf16(items[i].name), QString::fromUtf16(items[i].value));
    for (const auto& child : node.GetSubNodes())
        ReadItems(*child, path, tree);
}

} // namespace

void StandinCaseFixture::SetUp()
{
    // Worker questions reach this thread as events.
    TestApplication();
    LoaderCaseFixture::SetUp();
    const QString plugins = QString::fromStdString(Utilities::Common::GetModuleFolder()) + QStringLiteral("/plugins");
    // A failed ASSERT leaves SetUp here and the test body is skipped, but TearDown still runs,
    // with database_ and manager_ still null.
    ASSERT_EQ(Loader::Instance()->InitializeLoader(1, 0, 0, 1, plugins.toStdU16String().c_str(), 0), 0);
    database_ = OpenEmptyCase(CasePath());
    manager_ = std::make_unique<Acquisition::AcquisitionManager>();
    ConnectView(*manager_, view_);
    // Delivered on the test's thread before the completion that follows it.
    QObject::connect(
        manager_.get(), &Acquisition::AcquisitionManager::signalCaseIsEmpty, &view_, [this] { caseWasEmpty_ = true; });
}

void StandinCaseFixture::TearDown()
{
    // The manager joins its worker before the case it writes into goes.
    manager_.reset();
    // The handler is shared through Instance() and not owned by the fixture, so it must let go of
    // the case before database_ is destroyed.
    Acquisition::AcquisitionHandler::Instance()->SetModel(nullptr);
    Acquisition::AcquisitionHandler::Instance()->SetManager(nullptr);
    database_.reset();
    LoaderCaseFixture::TearDown();
}

Autodetect::DeviceInfo StandinCaseFixture::DefaultDevice(int32_t pluginId)
{
    return DeviceAt(pluginId, u"/dev/stand-in");
}

Autodetect::DeviceInfo StandinCaseFixture::SimulatedDevice(int32_t pluginId, const QString& scenarioFile)
{
    return DeviceAt(pluginId, scenarioFile.toStdU16String());
}

PluginManager::Status StandinCaseFixture::WaitForCompletion(bool started)
{
    PluginManager::Status status;
    if (!started) {
        ADD_FAILURE() << "the run was refused";
        return status;
    }
    // No events are handled between the start call's return and this spy, so a completion posted
    // to this thread is still pending when the wait begins.
    QSignalSpy completed(manager_.get(), &Acquisition::AcquisitionManager::signalAcquisitionCompleted);
    // The wait runs an event loop for up to 240000 ms, four minutes, so the view's slots can
    // answer the blocked worker meanwhile.
    if (!completed.wait(RunTimeoutMs)) {
        ADD_FAILURE() << "the run did not complete";
        return status;
    }
    return completed.takeFirst().at(0).value<PluginManager::Status>();
}

PluginManager::Status StandinCaseFixture::Acquire(const Autodetect::DeviceInfo& device, bool textualOnly)
{
    // Cleared before the start, so that CaseWasEmpty speaks of this run alone.
    caseWasEmpty_ = false;
    manager_->slotDeviceSelected(device);
    const bool started
        = textualOnly ? manager_->StartAcqusitionTextualData(database_.get()) : manager_->StartAcqusitionAllData(database_.get());
    return WaitForCompletion(started);
}

PluginManager::Status StandinCaseFixture::Import(const QString& path)
{
    caseWasEmpty_ = false;
    return WaitForCompletion(manager_->StartImportAllData(path, database_.get(), BackupPluginId));
}

StandinCaseFixture::StoredTree StandinCaseFixture::ReadStoredTree()
{
    StoredTree tree;
    if (const auto root = database_->GetRootNode())
        ReadItems(*root, QString(), tree);
    return tree;
}

int StandinCaseFixture::RootPluginId()
{
    const auto root = database_->GetRootNode();
    return root ? database_->GetInternalInfo(static_cast<int>(root->GetID())).GetPluginId() : 0;
}

QStringList StandinCaseFixture::SealAndValidate()
{
    // An EXPECT does not leave the function, so the outcomes are collected even when this check
    // fails.
    EXPECT_EQ(database_->Seal(), QString());
    return ValidateCase(*database_);
}
