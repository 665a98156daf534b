/*
 * Keeps the process-wide list of opened plug-ins and the sessions made from them. Initialize scans
 * a folder, replaces the list and reports each plug-in; Register then finds a library by path,
 * calls its factory and stores the session under its own pointer. That pointer is the key by which
 * GetPluginInstance and FreeInstance find the session again. One mutex guards the host version,
 * the list and the session map, and it is not held while plug-in factories or the info callback
 * run.
 */
#include "oblin/PluginRegistry.h"

#include "platform/text/Utf16.h"
#include "platform/tracing/Tracer.h"
#include "pluginmanager/contract/PluginInterfaces.h"
#include "pluginmanager/contract/Session.h"

#include <algorithm>
#include <filesystem>

namespace Oblin {

namespace {

    // A failure to open the folder or to advance in it ends the loop and is left in error for the
    // caller to test. The extension must match exactly: "a.so" is taken, "a.SO" and "a.so.1" are
    // not.
    std::vector<std::string> LibraryFiles(const std::string& folder, std::error_code& error)
    {
        std::vector<std::string> files;
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
            if (entry->path().extension() == ".so" && entry->is_regular_file())
                files.push_back(entry->path().string());
        // Directory order is unspecified; sorting makes the order of loading and of callbacks
        // repeatable.
        std::sort(files.begin(), files.end());
        return files;
    }

    // Turns whatever a plug-in throws while being opened into a log line and null, so one bad
    // library does not stop the scan.
    std::shared_ptr<PluginLibrary> OpenPlugin(const std::string& path)
    {
        std::string whyNot;
        try {
            if (auto library = PluginLibrary::Open(path, whyNot))
                return library;
        } catch (const std::exception& error) {
            whyNot = std::string("it failed to describe itself: ") + error.what();
        } catch (...) {
            whyNot = "it failed to describe itself";
        }
        Tracer::PrintError("Skipping %s: %s", path.c_str(), whyNot.c_str());
        return nullptr;
    }

} // namespace

PluginRegistry& PluginRegistry::Instance()
{
    static PluginRegistry registry;
    return registry;
}

// When the folder cannot be read, the earlier list and host version stay as they were. Skipped
// libraries are no failure: a readable folder without plug-ins gives 0.
int PluginRegistry::Initialize(const std::string& folder, const int32_t hostVersion[4], Loader::PluginInfoCallback callback)
{
    std::error_code error;
    const std::vector<std::string> files = LibraryFiles(folder, error);
    if (error) {
        Tracer::PrintError("Cannot read the plug-in folder %s: %s", folder.c_str(), error.message().c_str());
        return -1;
    }
    std::vector<std::shared_ptr<PluginLibrary>> found;
    for (const auto& file : files) {
        auto library = OpenPlugin(file);
        if (!library)
            continue;
        const PluginManager::PluginInfo& info = library->GetInfo();
        Tracer::PrintLevel1("Plug-in %d \"%s\" %d.%d: %s", info.GetId(), Platform::Utf16ToUtf8(info.GetName()).c_str(),
            info.GetVersionMajor(), info.GetVersionMinor(), file.c_str());
        found.push_back(std::move(library));
    }
    {
        // Only the list and version are replaced; sessions made from an earlier list stay
        // registered and hold their libraries themselves.
        std::lock_guard<std::mutex> guard(lock_);
        std::copy(hostVersion, hostVersion + 4, hostVersion_);
        plugins_ = found;
    }
    // Runs unlocked over the local list, so the callback may create sessions; with the
    // non-recursive mutex held, that would deadlock. The info lives inside the library object, so
    // its pointer lasts only while the registry or a session holds that library.
    if (callback)
        for (const auto& library : found)
            callback(&library->GetInfo());
    return 0;
}

// Leaves sessions_ alone. New sessions fail from here on because Find has nothing to match, while
// existing ones work until FreeInstance.
void PluginRegistry::Deinitialize()
{
    std::lock_guard<std::mutex> guard(lock_);
    plugins_.clear();
}

// Returns a shared pointer by value, so the library stays open for the caller even if Deinitialize
// empties the list right after the lock is released. Paths are compared as text, without
// normalising: "./a.so" does not match "a.so".
std::shared_ptr<PluginLibrary> PluginRegistry::Find(const std::u16string& path) const
{
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& library : plugins_)
        if (library->GetInfo().GetPath() == path)
            return library;
    return nullptr;
}

// The shared path of the three Create methods, which differ only in callback table and in the
// PluginLibrary member passed as create. The returned pointer is not owned by the caller; the map
// owns the session until FreeInstance.
template <typename Table, typename Create>
PluginManager::ASession* PluginRegistry::Register(const std::u16string& path, Table* table, Create create)
{
    const auto library = Find(path);
    if (!library) {
        Tracer::PrintError("No plug-in at %s", Platform::Utf16ToUtf8(path).c_str());
        return nullptr;
    }
    // A local copy lets the factory run without the lock while another Initialize may be changing
    // the member.
    int32_t hostVersion[4];
    {
        std::lock_guard<std::mutex> guard(lock_);
        std::copy(hostVersion_, hostVersion_ + 4, hostVersion);
    }
    // The plug-in's own code runs outside the lock; what it throws reaches the caller.
    std::unique_ptr<PluginManager::ASession> session(((*library).*create)(hostVersion, table));
    if (!session)
        return nullptr;
    PluginManager::ASession* key = session.get();
    std::lock_guard<std::mutex> guard(lock_);
    // If storing throws, the session is still destroyed before library, which was declared
    // earlier, so its destructor's code is still loaded.
    sessions_[key] = LiveSession { library, std::move(session), nullptr };
    return key;
}

PluginManager::ASession* PluginRegistry::CreateSession(const std::u16string& path, PluginManager::SessionCallbacks* table)
{
    return Register(path, table, &PluginLibrary::CreateSession);
}

PluginManager::ASession* PluginRegistry::CreateImportSession(const std::u16string& path, PluginManager::ImportCallbacks* table)
{
    return Register(path, table, &PluginLibrary::CreateImportSession);
}

PluginManager::ASession* PluginRegistry::CreateExportSession(const std::u16string& path, PluginManager::ExportCallbacks* table)
{
    return Register(path, table, &PluginLibrary::CreateExportSession);
}

// Works in two locked steps with the plug-in's factory between them, so the state seen in the
// first step must be checked again in the second.
PluginManager::IPlugin* PluginRegistry::GetPluginInstance(PluginManager::ASession* session)
{
    std::shared_ptr<PluginLibrary> library;
    {
        std::lock_guard<std::mutex> guard(lock_);
        const auto live = sessions_.find(session);
        if (live == sessions_.end())
            return nullptr;
        if (live->second.plugin)
            return live->second.plugin.get();
        // This copy keeps the code loaded during CreatePlugin, even if the session is freed
        // meanwhile.
        library = live->second.library;
    }
    std::unique_ptr<PluginManager::IPlugin> plugin(library->CreatePlugin(session));
    std::lock_guard<std::mutex> guard(lock_);
    // The session may have gone while the lock was open. An unused new instance is destroyed on
    // return, after guard unlocks and before library lets go, because locals are destroyed in
    // reverse order.
    const auto live = sessions_.find(session);
    if (live == sessions_.end() || !plugin)
        return nullptr;
    // Another thread may have asked at the same time; the session keeps the first instance.
    if (!live->second.plugin)
        live->second.plugin = std::move(plugin);
    return live->second.plugin.get();
}

void PluginRegistry::FreeInstance(PluginManager::ASession* session)
{
    // Released outside the lock: the plug-in's destructors may take their time.
    LiveSession released;
    // Must stay declared after released: it is then destroyed first, and the plug-in, session and
    // library reference go only once the mutex is free.
    std::lock_guard<std::mutex> guard(lock_);
    const auto live = sessions_.find(session);
    if (live == sessions_.end())
        return;
    released = std::move(live->second);
    sessions_.erase(live);
}

} // namespace Oblin
