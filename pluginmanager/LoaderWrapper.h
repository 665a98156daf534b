#pragma once

#include "pluginmanager/LoaderExports.h"
#include "pluginmanager/contract/PluginInfo.h"

#include <QLibrary>
#include <QString>
#include <QVector>

#include <array>
#include <atomic>
#include <string>

// The single owner of the loader library (Oblin beside the executable). Every operation resolves its
// export by name; a missing export is reported as each operation describes. Operations that say
// "loads" load the library first when it is not loaded; the others find no export until it is.
class LoaderWrapper : public QLibrary {
public:
    using PluginList = QVector<PluginManager::PluginInfo>;
    using FeatureList = QVector<PluginManager::IFeature*>;

    LoaderWrapper();
    ~LoaderWrapper() override;

    // Loads. Lists the plug-ins of pluginsFolder, then selects serviceCode. The export's result, or -1
    // when the library cannot be loaded or lacks the export.
    int InitializeLoader(
        unsigned major, unsigned minor, unsigned build, unsigned revision, const char16_t* pluginsFolder, int serviceCode);
    // Ends the library's work, forgets plug-ins and features and unloads the library.
    int DeinitializeLoader();

    // Sessions for the first listed plug-in with the identifier (an empty path when none has it);
    // null when no session was made. The callback table must outlive the session.
    PluginManager::ASession* CreateSessionInstance(int pluginId, PluginManager::SessionCallbacks* callbacks);
    PluginManager::ASession* CreateExportSessionInstance(int pluginId, PluginManager::ExportCallbacks* callbacks);
    PluginManager::ASession* CreateImportSessionInstance(int pluginId, PluginManager::ImportCallbacks* callbacks);
    PluginManager::IPlugin* GetPluginInstance(PluginManager::ASession* session);
    void FreeInstance(PluginManager::ASession* session);
    // The features of the plug-in, in the library's order; the list is replaced by the next call.
    const FeatureList& GetFeatures(PluginManager::IPlugin* plugin, PluginManager::ASession* session);
    // Loads.
    void GetPreAcquisitionOptions(
        PluginManager::IPlugin* plugin, PluginManager::ASession* session, Loader::PreAcquisitionCallback callback);

    // The running signature and verification of the calling thread.
    void Update(const void* data, int size);
    void Finalize(const void* data, int size, char* out, int outSize);
    void UpdateVerify(const void* data, int size, const char* text, int textSize);
    int VerifyData(const void* data, int size, const char* text);
    // Drops whatever an interrupted computation left in this thread's running signature: every new
    // signature starts with it, so that no earlier bytes can leak into it.
    void ResetSignature();
    // The same for the running verification: ends whatever an interrupted verification left open.
    void ResetVerification();

    // The block cipher (loads): the number of bytes written to out, negative on failure.
    int EncryptBlock(const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3);
    int DecryptBlock(const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3);
    int EncryptFinalBlock(const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3);
    int DecryptFinalBlock(const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3);

    // Services and the software identifier (load).
    void SetService(int code, const std::u16string& text);
    int BackUpService();
    int RestoreService();
    QString GetSoftwareGuid();

    // The plug-ins the library reported at initialisation, in its order.
    const PluginList& GetPlugins() const { return plugins_; }
    // The path of the first listed plug-in with the identifier, or an empty text.
    std::u16string GetPluginPath(int pluginId) const;

    // The folder that holds the library: the executable's folder unless a test chooses another
    // before the library is loaded.
    void SetLibraryFolder(const QString& folder);

private:
    enum class Export {
        InitializeLoader,
        DeinitializeLoader,
        FreeInstance,
        GetPluginInstance,
        CreateSessionInstance,
        CreateExportSessionInstance,
        CreateImportSessionInstance,
        GetFeatures,
        Update,
        Finalize,
        VerifyData,
        UpdateVerify,
        EncryptBlock,
        DecryptBlock,
        EncryptFinalBlock,
        DecryptFinalBlock,
        SetService,
        BackUpService,
        RestoreService,
        GetSoftwareGuid,
        GetPreAcquisitionOptions,
        Count
    };

    static void OnPluginInfo(const PluginManager::PluginInfo* info);
    static void OnFeature(PluginManager::IFeature* feature);

    bool EnsureLoaded();
    // The export, or null when it is missing or the library is not loaded (nothing is loaded here).
    template <typename Function> Function Resolve(Export which);
    // How a missing export is reported: by its exception only, or also by an error entry.
    enum class Missing { Thrown, LoggedAndThrown };
    // The export; throws missingText when it is missing or the library is not loaded.
    template <typename Function> Function Require(Export which, const char* missingText, Missing report);
    // The same after loading the library when it is not loaded.
    template <typename Function> Function RequireLoading(Export which, const char* missingText, Missing report = Missing::Thrown);
    int RunBlockCipher(Export which, const char* missingText, const unsigned char* in, int reserved1, int inSize,
        unsigned char* out, int reserved2, int reserved3);

    std::string folder_;
    PluginList plugins_;
    FeatureList features_;
    // Resolved exports, kept while the library stays loaded.
    std::array<std::atomic<QFunctionPointer>, static_cast<size_t>(Export::Count)> resolved_;
};

namespace Loader {

// The single wrapper, made on first use without loading the library.
LoaderWrapper* Instance();

} // namespace Loader
