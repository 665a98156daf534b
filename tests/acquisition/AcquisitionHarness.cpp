/*
 * Lets tests run the acquisition manager against a loader library whose hooks lead back here: a
 * Script decides which sessions and plug-ins a run gets, and a Record tells what happened. The
 * hooks make a session, build its plug-in on the first request and, when the session is freed,
 * save the host's writes and destroy both. Device plug-ins play a scenario through a host that
 * calls the manager directly; import plug-ins just return scripted results. InstallScriptedLoader
 * has to come before the first run, and SetScript before each run, because it also clears the
 * record.
 */
#include "tests/acquisition/AcquisitionHarness.h"

#include "acquisition/AcquisitionHandler.h"
#include "model/DatabaseModel.h"
#include "pluginmanager/LoaderWrapper.h"
#include "pluginmanager/contract/Exception.h"
#include "pluginmanager/contract/Session.h"
#include "pluginmanager/pluginside/SessionQuestions.h"
#include "plugins/scenario/ScenarioParser.h"
#include "plugins/scenario/ScenarioPlugin.h"
#include "tests/acquisition/fixtures/ScriptedLoaderHooks.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/TempFolder.h"

#include <QSignalSpy>

#include <dlfcn.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace Harness {

namespace {

    // Guards the script, the record and the maps below, which the tests and the hooks share. It is
    // not recursive: code that holds it must not call MakeSession or Note.
    std::mutex lock;
    Script script;
    Record record;
    // The plug-in instance of each live session.
    std::map<PluginManager::ASession*, std::unique_ptr<PluginManager::IPlugin>> plugins;
    // An entry here is what marks a session as an import: GetPluginInstance picks the kind of
    // plug-in by it.
    std::map<PluginManager::ASession*, PluginManager::ImportCallbacks*> importTables;
    // Writes of a run's host, kept when its plug-in goes with its session.
    std::vector<std::string>* liveHostCalls = nullptr;

    Acquisition::IAcquisitionManager& Manager()
    {
        return *Acquisition::AcquisitionHandler::Instance()->GetManager();
    }

    // Passes the scenario's questions and progress on as the session callback tables do, and records its tree
    // writes.
    class ManagerHost : public RecordingHost {
    public:
        explicit ManagerHost(PluginManager::ASession& session)
            : session_(session)
        {
        }

        bool RequestPin(int32_t triesLeft, std::u16string& pin) override
        {
            QString answer;
            // The answer is still empty when it is passed to Ask; it goes by reference, and the
            // question fills it before Ask copies it to the output.
            return Ask([&](int* abort) { Manager().OnRequestPin(abort, triesLeft, &answer); }, answer, pin);
        }
        bool RequestPuk(int32_t triesLeft, std::u16string& pin, std::u16string& puk) override
        {
            QString newPin;
            QString answer;
            if (!Ask([&](int* abort) { Manager().OnRequestPuk(abort, triesLeft, &newPin, &answer); }, answer, puk))
                return false;
            // Copied only after Ask has succeeded, so a cancelled question leaves both outputs as
            // they were.
            pin = newPin.toStdU16String();
            return true;
        }
        bool RequestPassword(const std::u16string& info, uint32_t, std::u16string& password) override
        {
            QString answer;
            return Ask([&](int* abort) { Manager().OnRequestPassword(abort, QString::fromStdU16String(info), &answer, 0); },
                answer, password);
        }
        void ShowMessage(const std::u16string& caption, const std::u16string& text, bool wait) override
        {
            RecordingHost::ShowMessage(caption, text, wait);
            Manager().OnShowMessage(QString::fromStdU16String(caption), QString::fromStdU16String(text), wait);
        }
        void CheckFreeSpace(int64_t bytes) override
        {
            calls.push_back("space " + std::to_string(bytes));
            // Starts as enough, so only a manager that writes 0 makes the scenario fail. The path
            // is a fixed text, not the case that RunCase opens.
            int enough = 1;
            Manager().OnCheckFreeSpace(bytes, QStringLiteral("/cases/case.fdb"), &enough);
            if (!enough)
                throw PluginManager::IOException("Plugin.Advice.CheckFreeSpace");
        }
        void Progress(
            int32_t value, const std::u16string& text, const std::u16string& topic, const std::u16string& details) override
        {
            RecordingHost::Progress(value, text, topic, details);
            Manager().slotOnProgress(
                value, QString::fromStdU16String(text), QString::fromStdU16String(topic), QString::fromStdU16String(details));
        }
        void TotalProgress(int32_t value) override
        {
            RecordingHost::TotalProgress(value);
            Manager().slotOnTotalProgress(value);
        }
        void EnableCancel(bool enabled) override
        {
            RecordingHost::EnableCancel(enabled);
            Manager().EnableCancel(enabled);
        }
        // Goes to the session, not the manager, and leaves no entry in the calls.
        void CheckAbort() override { session_.CheckAbort(); }

    private:
        // A cancelled question asks the whole run to stop, as the tables' question entries do.
        template <typename Question> bool Ask(Question question, const QString& answer, std::u16string& out)
        {
            // A question that does not touch the flag counts as answered, even when the answer is
            // empty.
            int abort = 0;
            question(&abort);
            if (abort) {
                calls.push_back("cancelled");
                // The caller gets false rather than an exception, and its output stays unchanged.
                Manager().Abort();
                return false;
            }
            out = answer.toStdU16String();
            return true;
        }

        PluginManager::ASession& session_;
    };

    // An import that reads nothing: it notes each call and returns what the script says. It works
    // on its own copy of the script, so it needs no lock to read it and a later SetScript does not
    // change it.
    class ScriptedImportPlugin : public PluginManager::IImportPlugin {
    public:
        ScriptedImportPlugin(const Script& script, PluginManager::ImportCallbacks* table)
            : script_(script)
            , table_(table)
        {
        }

        int32_t Import(PluginManager::ASession* session) override
        {
            Note("import "
                + QString::fromStdU16String(PluginManager::ImportSource(table_, *session).GetSource().path).toStdString());
            // The recorded status and the returned result come from separate script fields, so a
            // test can combine them freely, such as a failure status with any result code.
            if (script_.recordImportFailure) {
                PluginManager::Status status;
                status.Set(2, u"Plugin.Import.WrongPassword", u"Plugin.Action.Parsing", u"Plugin.Import.TryRenterPassword");
                session->SetStatus(status);
            }
            if (script_.reportCaseIsEmpty)
                table_->OnCaseIsEmpty();
            return script_.importResult;
        }
        int32_t Initialize(PluginManager::ASession*) override
        {
            Note("initialize");
            return script_.initializeResult;
        }
        int32_t Deinitialize(PluginManager::ASession*) override
        {
            Note("deinitialize");
            return script_.deinitializeResult;
        }
        int32_t GetContentType() const override { return script_.importContentType; }

    private:
        static void Note(const std::string& call)
        {
            std::lock_guard<std::mutex> guard(lock);
            record.importCalls.push_back(call);
        }

        Script script_;
        PluginManager::ImportCallbacks* table_;
    };

    const int32_t HostVersion[PluginManager::ASession::HostVersionParts] = { 1, 0, 0, 1 };

    // Returns null when the script refuses a session, and such a refusal is not counted in
    // sessionsMade. Both kinds of session get neither module nor callback table, so ManagerHost
    // has to reach the manager itself.
    PluginManager::ASession* MakeSession()
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!script.makeSession)
            return nullptr;
        ++record.sessionsMade;
        if (script.makeBaseSession)
            return new PluginManager::ASession(HostVersion, nullptr, nullptr);
        return new PluginManager::Session(HostVersion, nullptr, nullptr);
    }

    PluginManager::ASession* CreateSession(PluginManager::SessionCallbacks*)
    {
        return MakeSession();
    }

    PluginManager::ASession* CreateImportSession(PluginManager::ImportCallbacks* table)
    {
        // Called before the lock is taken, because MakeSession takes the same lock and would
        // deadlock.
        PluginManager::ASession* session = MakeSession();
        std::lock_guard<std::mutex> guard(lock);
        importTables[session] = table;
        return session;
    }

    PluginManager::IPlugin* GetPluginInstance(PluginManager::ASession* session)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!script.makePlugin)
            return nullptr;
        // The first request leaves an empty slot that is filled below; later requests for the
        // session return the same instance. The map owns it, so the returned pointer is good only
        // until FreeInstance.
        std::unique_ptr<PluginManager::IPlugin>& plugin = plugins[session];
        if (!plugin) {
            if (importTables.count(session)) {
                plugin = std::make_unique<ScriptedImportPlugin>(script, importTables[session]);
            } else {
                auto host = std::make_unique<ManagerHost>(*session);
                // The host moves into the plug-in, but only its owning pointer moves, so this
                // address stays valid as long as the plug-in keeps the host.
                liveHostCalls = &host->calls;
                plugin = std::make_unique<Scenario::ScenarioPlugin>(script.scenario, std::move(host));
            }
        }
        return plugin.get();
    }

    void FreeInstance(PluginManager::ASession* session)
    {
        std::lock_guard<std::mutex> guard(lock);
        if (liveHostCalls)
            record.hostCalls = *liveHostCalls;
        // Cleared because the vector dies with the plug-in on the next line. Freeing a session
        // that never had a host then leaves the saved calls alone.
        liveHostCalls = nullptr;
        // The plug-in must go before the session, as its host holds a reference to that session.
        plugins.erase(session);
        importTables.erase(session);
        ++record.sessionsFreed;
        delete session;
    }

    // As the loader library does it.
    void GetFeatures(PluginManager::IPlugin* plugin, PluginManager::ASession* session, Loader::FeatureCallback callback)
    {
        // A plug-in of another kind, such as the scripted import, reports no features.
        if (auto* acquisition = dynamic_cast<PluginManager::AcquisitionPlugin*>(plugin))
            for (PluginManager::IFeature* feature : acquisition->GetFeatures(session))
                callback(feature);
    }

    void GetPreAcquisitionOptions(
        PluginManager::IPlugin* plugin, PluginManager::ASession* session, Loader::PreAcquisitionCallback callback)
    {
        auto* acquisition = dynamic_cast<PluginManager::AcquisitionPlugin*>(plugin);
        if (!acquisition)
            return;
        PluginManager::PreAcquisitionOptions* options = acquisition->GetPreAcquisitionOptions(session);
        // Without questions the callback is not called at all. It receives pointers into the
        // options object, not copies.
        if (options && !options->questions.empty())
            callback(options->title.c_str(), options->shortDescription.c_str(), options->questions.data(),
                static_cast<unsigned>(options->questions.size()));
    }

} // namespace

void InstallScriptedLoader()
{
    // The static makes the set-up run once per process; if it throws, the next call tries again
    // from the start.
    static const bool installed = [] {
        LoaderWrapper* loader = Loader::Instance();
        // The case is made through a loader that signs it; the scripted one only makes sessions.
        loader->SetLibraryFolder(QStringLiteral(VKR_COMPLETE_LOADER_FOLDER));
        // Called for its side effect: the case is created now, while the complete loader's folder
        // is set, and later calls return the same one.
        RunCase();
        loader->DeinitializeLoader();
        const QString folder = QStringLiteral(VKR_SCRIPTED_LOADER_FOLDER);
        // The test keeps its own handle, so the library stays the same one the wrapper loads.
        void* library = dlopen((folder + "/libOblin.so").toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            throw std::runtime_error(std::string("scripted loader not found: ") + dlerror());
        const ScriptedLoaderHooks hooks { &CreateSession, &CreateImportSession, &GetPluginInstance, &FreeInstance, &GetFeatures,
            &GetPreAcquisitionOptions };
        // The hooks go in before InitializeLoader, so they are in place when the wrapper starts to
        // use the library.
        reinterpret_cast<SetScriptedLoaderHooksFunction>(dlsym(library, "SetScriptedLoaderHooks"))(&hooks);
        loader->SetLibraryFolder(folder);
        if (loader->InitializeLoader(1, 0, 0, 1, u"/scripted", 0) != 0)
            throw std::runtime_error("scripted loader did not initialise");
        return true;
    }();
    (void)installed;
}

// Call it between runs: the record of the previous run is lost here.
void SetScript(const Script& next)
{
    std::lock_guard<std::mutex> guard(lock);
    script = next;
    record = Record();
}

// Returns a copy. hostCalls is filled only when the session is freed, so it is still empty while
// the run's first session lives.
Record LastRecord()
{
    std::lock_guard<std::mutex> guard(lock);
    return record;
}

Autodetect::DeviceInfo Device(int32_t pluginId)
{
    // Plug-in 7 gives /simulated/device-7.json, used both as the device's path and as its
    // connection's.
    const std::u16string path = u"/simulated/device-" + QString::number(pluginId).toStdU16String() + u".json";
    return Autodetect::DeviceInfo(
        path, u"Simulated", pluginId, PluginManager::ConnectionInfo(PluginManager::ConnectionInfo::ByName, u"Simulated", path));
}

Model::DatabaseModel* RunCase()
{
    // Made once and kept open until the process ends, as the runs of one test process share it.
    static Model::DatabaseModel* const database = [] {
        // Static so that the folder outlives this function, since the open database keeps its file
        // there.
        static TempFolder folder;
        const QString path = folder.File(QStringLiteral("runs.kr"));
        auto* made = new Model::DatabaseModel(nullptr);
        if (!CopyEmptyCase(path) || !made->Open(path, 9))
            throw std::runtime_error("the runs' case could not be made");
        return made;
    }();
    return database;
}

bool WaitForCompletion(Acquisition::AcquisitionManager& manager, PluginManager::Status* status, QString* duration, int timeoutMs)
{
    // The spy sees only signals sent from here on, so call this before the run can complete.
    // Waiting runs the event loop, which lets queued signals arrive.
    QSignalSpy completed(&manager, &Acquisition::AcquisitionManager::signalAcquisitionCompleted);
    if (!completed.wait(timeoutMs))
        return false;
    // The status is the signal's first argument and the duration its fifth. Either output may be
    // null, and a timeout leaves both untouched.
    const QList<QVariant> arguments = completed.takeFirst();
    if (status)
        *status = arguments.at(0).value<PluginManager::Status>();
    if (duration)
        *duration = arguments.at(4).toString();
    return true;
}

Scenario::Scenario ParseScenario(const std::string& json)
{
    return Scenario::Parse(QByteArray::fromStdString(json));
}

} // namespace Harness
