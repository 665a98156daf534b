#pragma once

#include "acquisition/AcquisitionManager.h"
#include "tests/acquisition/support/LoaderCaseFixture.h"
#include "tests/mvc/support/ScriptedView.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// A test that acquires into a real case with the stand-in plug-ins of plugins/ beside the executable, loaded
// by the loader library as the program loads them. The acquisition manager runs the plug-in on its worker
// thread; the scripted view answers its questions on the test's thread, wired as the controller wires the
// edition's view. The case is created and opened at CasePath() by SetUp.
class StandinCaseFixture : public LoaderCaseFixture {
public:
    // The case's evidence tree: each item's path from the root item ("Root/Folder/Item") with its properties.
    using StoredTree = std::map<QString, QMap<QString, QString>>;

protected:
    void SetUp() override;
    void TearDown() override;

    // The device that plug-in's detection would report, with no scenario file of its own: the plug-in plays
    // its default scenario.
    static Autodetect::DeviceInfo DefaultDevice(int32_t pluginId);
    // A simulated device whose scenario file the plug-in plays from the connection on.
    static Autodetect::DeviceInfo SimulatedDevice(int32_t pluginId, const QString& scenarioFile);

    // Runs a whole acquisition of the device into the case and returns the completion's status.
    PluginManager::Status Acquire(const Autodetect::DeviceInfo& device, bool textualOnly = false);
    // Runs a whole import of the path into the case with the phone-backup plug-in (8198).
    PluginManager::Status Import(const QString& path);
    // Whether the last run reported an empty case.
    bool CaseWasEmpty() const { return caseWasEmpty_; }

    StoredTree ReadStoredTree();
    // The plug-in identifier recorded for the root item.
    int RootPluginId();
    // Seals the case as the program does once a run has ended, then checks it with the case validator: its
    // outcomes in order ("good", "bad", "corrupted", "close").
    QStringList SealAndValidate();

    std::unique_ptr<Model::DatabaseModel> database_;
    ScriptedView view_;
    std::unique_ptr<Acquisition::AcquisitionManager> manager_;

private:
    PluginManager::Status WaitForCompletion(bool started);

    bool caseWasEmpty_ = false;
};
