#pragma once

// The functions that the loader library exports, declared once for both sides: the library defines
// them, the program resolves them by name and calls them through the pointer types below.

#include <type_traits>

namespace PluginManager {
class ASession;
class IPlugin;
class IFeature;
class PluginInfo;
struct PreAcquisitionQuestion;
struct SessionCallbacks;
struct ImportCallbacks;
struct ExportCallbacks;
} // namespace PluginManager

#define OBLIN_EXPORT __attribute__((visibility("default")))

namespace Loader {

// Receives one record per installed plug-in while the library initialises; the record is copied.
using PluginInfoCallback = void (*)(const PluginManager::PluginInfo* info);
// Receives one feature of a plug-in instance; the feature stays owned by the plug-in.
using FeatureCallback = void (*)(PluginManager::IFeature* feature);
// Receives the pre-acquisition questions of a plug-in; answers 1 to stop the acquisition, 0 to go on.
using PreAcquisitionCallback = int (*)(
    const char16_t* title, const char16_t* shortDescription, PluginManager::PreAcquisitionQuestion* questions, unsigned count);

// Room for the software identifier text and its terminator.
constexpr int SoftwareGuidBufferSize = 64;
// The final-block cipher writes at most this many bytes more than it reads.
constexpr int FinalBlockGrowth = 16;

namespace Exports {
    extern "C" {

    // Lists the plug-ins in pluginsFolder through callback; 0 on success, -1 when the folder cannot be read.
    OBLIN_EXPORT int InitializeLoader(unsigned major, unsigned minor, unsigned build, unsigned revision,
        const char16_t* pluginsFolder, int serviceCode, PluginInfoCallback callback);
    OBLIN_EXPORT int DeinitializeLoader();

    // Sessions are created for the plug-in whose path the library reported; null when none was made.
    OBLIN_EXPORT PluginManager::ASession* CreateSessionInstance(
        const char16_t* pluginPath, PluginManager::SessionCallbacks* callbacks);
    OBLIN_EXPORT PluginManager::ASession* CreateImportSessionInstance(
        const char16_t* pluginPath, PluginManager::ImportCallbacks* callbacks);
    OBLIN_EXPORT PluginManager::ASession* CreateExportSessionInstance(
        const char16_t* pluginPath, PluginManager::ExportCallbacks* callbacks);
    // The plug-in instance of a session (made on the first call, the same one afterwards), or null.
    OBLIN_EXPORT PluginManager::IPlugin* GetPluginInstance(PluginManager::ASession* session);
    // Releases a session with its plug-in instance.
    OBLIN_EXPORT void FreeInstance(PluginManager::ASession* session);
    OBLIN_EXPORT void GetFeatures(PluginManager::IPlugin* plugin, PluginManager::ASession* session, FeatureCallback callback);
    OBLIN_EXPORT void GetPreAcquisitionOptions(
        PluginManager::IPlugin* plugin, PluginManager::ASession* session, PreAcquisitionCallback callback);

    // The running signature of the calling thread: Update feeds a block, Finalize feeds the last one,
    // writes the signature text and starts over; false when out cannot take the text.
    OBLIN_EXPORT void Update(const void* data, int size);
    OBLIN_EXPORT bool Finalize(const void* data, int size, char* out, int outSize);
    // The running verification of the calling thread: UpdateVerify feeds a block, VerifyData feeds the
    // last one, answers 1 when everything fed matches text and 0 otherwise, and starts over.
    OBLIN_EXPORT void UpdateVerify(const void* data, int size, const char* text, int textSize);
    OBLIN_EXPORT int VerifyData(const void* data, int size, const char* text, int textSize);

    // The block cipher. The length-preserving block writes inSize bytes; the final block writes at most
    // inSize + FinalBlockGrowth bytes when encrypting. The result is the number of bytes written, or
    // negative on failure. The three reserved arguments are passed as 0.
    OBLIN_EXPORT int EncryptBlock(
        const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3);
    OBLIN_EXPORT int DecryptBlock(
        const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3);
    OBLIN_EXPORT int EncryptFinalBlock(
        const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3);
    OBLIN_EXPORT int DecryptFinalBlock(
        const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3);

    // Selects a service for the calls that follow; BackUpService keeps the selection and RestoreService
    // brings it back (1 when there was one to bring back, else 0).
    OBLIN_EXPORT void SetService(int code, const char16_t* text);
    OBLIN_EXPORT int BackUpService();
    OBLIN_EXPORT int RestoreService();

    // Writes the software identifier, terminated, into out; its length, or -1 when out is too small.
    OBLIN_EXPORT int GetSoftwareGuid(char* out, int outSize);

    } // extern "C"
} // namespace Exports

using InitializeLoaderFunction = decltype(&Exports::InitializeLoader);
using DeinitializeLoaderFunction = decltype(&Exports::DeinitializeLoader);
using CreateSessionInstanceFunction = decltype(&Exports::CreateSessionInstance);
using CreateImportSessionInstanceFunction = decltype(&Exports::CreateImportSessionInstance);
using CreateExportSessionInstanceFunction = decltype(&Exports::CreateExportSessionInstance);
using GetPluginInstanceFunction = decltype(&Exports::GetPluginInstance);
using FreeInstanceFunction = decltype(&Exports::FreeInstance);
using GetFeaturesFunction = decltype(&Exports::GetFeatures);
using GetPreAcquisitionOptionsFunction = decltype(&Exports::GetPreAcquisitionOptions);
using UpdateFunction = decltype(&Exports::Update);
using FinalizeFunction = decltype(&Exports::Finalize);
using UpdateVerifyFunction = decltype(&Exports::UpdateVerify);
using VerifyDataFunction = decltype(&Exports::VerifyData);
using BlockCipherFunction = decltype(&Exports::EncryptBlock);
using SetServiceFunction = decltype(&Exports::SetService);
using BackUpServiceFunction = decltype(&Exports::BackUpService);
using RestoreServiceFunction = decltype(&Exports::RestoreService);
using GetSoftwareGuidFunction = decltype(&Exports::GetSoftwareGuid);

static_assert(
    std::is_same_v<BlockCipherFunction,
        decltype(&Exports::
                     DecryptBlock)> && std::is_same_v<BlockCipherFunction, decltype(&Exports::EncryptFinalBlock)> && std::is_same_v<BlockCipherFunction, decltype(&Exports::DecryptFinalBlock)>);

} // namespace Loader
