/*
 * Loads the plug-in loader library at run time and forwards calls to its exported functions.
 * Resolve looks a function up by name and caches its address, Require throws when it is missing,
 * and RequireLoading tries to load the library first. Creating sessions, getting instances and
 * listing features give null or nothing without the library, whereas signature, cipher and service
 * calls throw. InitializeLoader fills plugins_ through a callback, and the session makers look up
 * their plug-in's path there, so it has to run before them.
 */
#include "pluginmanager/LoaderWrapper.h"

#include "platform/io/PathJoin.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/ModuleFolder.h"

#include <cstring>
#include <stdexcept>

namespace {

// Indexed by LoaderWrapper::Export; the names are case-sensitive.
const char* const ExportNames[] = {
    "InitializeLoader",
    "DeinitializeLoader",
    "FreeInstance",
    "GetPluginInstance",
    "CreateSessionInstance",
    "CreateExportSessionInstance",
    "CreateImportSessionInstance",
    "GetFeatures",
    "Update",
    "Finalize",
    "VerifyData",
    "UpdateVerify",
    "EncryptBlock",
    "DecryptBlock",
    "EncryptFinalBlock",
    "DecryptFinalBlock",
    "SetService",
    "BackUpService",
    "RestoreService",
    "GetSoftwareGuid",
    "GetPreAcquisitionOptions",
};

// The scratch buffer of a signature that is only being discarded.
constexpr int SignatureBufferSize = 1024;

} // namespace

LoaderWrapper::LoaderWrapper()
    : folder_(Utilities::Common::GetModuleFolder())
{
    // An entry added to the enum or the name table alone fails to compile. The order is not
    // checked: two swapped names would resolve to each other's functions.
    static_assert(sizeof(ExportNames) / sizeof(ExportNames[0]) == static_cast<size_t>(Export::Count));
    // Resolve takes null for "not looked up yet", and before C++20 a default-constructed atomic
    // holds no defined value.
    for (auto& entry : resolved_)
        entry.store(nullptr);
}

LoaderWrapper::~LoaderWrapper() = default;

void LoaderWrapper::SetLibraryFolder(const QString& folder)
{
    // Only stored: the folder takes effect at the next EnsureLoaded, so it has to be set before
    // the first call that loads the library.
    folder_ = folder.toStdString();
}

bool LoaderWrapper::EnsureLoaded()
{
    // QLibrary adds the "lib" prefix and the suffix of the platform.
    setFileName(QString::fromStdString(Platform::JoinPath(folder_, "Oblin")));
    load();
    if (isLoaded())
        return true;
    Tracer::PrintError("Loader DLL was not loaded.");
    return false;
}

// Gives null both when the library is not loaded and when it lacks the name. A failed lookup
// leaves the slot null, so the next call tries again.
template <typename Function> Function LoaderWrapper::Resolve(Export which)
{
    // QLibrary::resolve would load the library itself; operations that do not load must not.
    if (!isLoaded())
        return nullptr;
    std::atomic<QFunctionPointer>& entry = resolved_[static_cast<size_t>(which)];
    QFunctionPointer function = entry.load();
    if (!function) {
        function = resolve(ExportNames[static_cast<size_t>(which)]);
        // Two threads that both found the slot empty store the same address, so the order of their
        // stores does not matter.
        entry.store(function);
    }
    // Nothing checks this cast: Function has to be the type declared in LoaderExports.h for the
    // same entry as which, or the call is made with the wrong signature.
    return reinterpret_cast<Function>(function);
}

// Does not return null, so callers invoke the result directly. The exception carries missingText
// in either case; report only decides whether it is logged as well.
template <typename Function> Function LoaderWrapper::Require(Export which, const char* missingText, Missing report)
{
    const auto function = Resolve<Function>(which);
    if (function)
        return function;
    if (report == Missing::LoggedAndThrown)
        Tracer::PrintError("%s", missingText);
    throw std::runtime_error(missingText);
}

template <typename Function> Function LoaderWrapper::RequireLoading(Export which, const char* missingText, Missing report)
{
    // The answer of EnsureLoaded can be ignored: after a failed load Resolve gives null and
    // Require throws.
    if (!isLoaded())
        EnsureLoaded();
    return Require<Function>(which, missingText, report);
}

int LoaderWrapper::InitializeLoader(
    unsigned major, unsigned minor, unsigned build, unsigned revision, const char16_t* pluginsFolder, int serviceCode)
{
    TRACE_METHOD("LoaderWrapper::InitializeLoader");
    if (!isLoaded() && !EnsureLoaded()) {
        Tracer::PrintError("Loader DLL was not loaded.");
        return -1;
    }
    // The list shows what the library reported last.
    plugins_.clear();
    // Stays -1 when the library is loaded but lacks InitializeLoader.
    int result = -1;
    if (const auto initialize = Resolve<Loader::InitializeLoaderFunction>(Export::InitializeLoader))
        result = initialize(major, minor, build, revision, pluginsFolder, serviceCode, &LoaderWrapper::OnPluginInfo);
    // Runs whatever initialize answered. It throws when the library has no SetService, and result
    // is then not returned.
    SetService(serviceCode, std::u16string());
    return result;
}

int LoaderWrapper::DeinitializeLoader()
{
    if (!isLoaded())
        return 0;
    if (const auto deinitialize = Resolve<Loader::DeinitializeLoaderFunction>(Export::DeinitializeLoader))
        deinitialize();
    // features_ points to objects owned by plug-ins, and resolved_ holds addresses inside the
    // library, so both are emptied before unload. A later load may place the library elsewhere,
    // and Resolve then has to look each name up again.
    features_.clear();
    plugins_.clear();
    for (auto& entry : resolved_)
        entry.store(nullptr);
    unload();
    return 0;
}

// The callback type has no context argument, so this static function finds its object through
// Loader::Instance().
void LoaderWrapper::OnPluginInfo(const PluginManager::PluginInfo* info)
{
    // Called from inside the library: nothing may unwind into it.
    try {
        if (info)
            Loader::Instance()->plugins_.append(*info);
    } catch (...) {
        Tracer::PrintError("<LoaderWrapper::OnPluginInfo> Unhandled exception.");
    }
}

void LoaderWrapper::OnFeature(PluginManager::IFeature* feature)
{
    try {
        // Only the pointer is kept, so a list entry is valid no longer than the plug-in that owns
        // the feature.
        Loader::Instance()->features_.append(feature);
    } catch (...) {
        Tracer::PrintError("<LoaderWrapper::OnFeature> Unhandled exception.");
    }
}

// The first record with the id wins. An unknown id gives an empty path, which the session makers
// still pass to the library.
std::u16string LoaderWrapper::GetPluginPath(int pluginId) const
{
    for (const auto& info : plugins_)
        if (info.GetId() == pluginId)
            return info.GetPath();
    return std::u16string();
}

PluginManager::ASession* LoaderWrapper::CreateSessionInstance(int pluginId, PluginManager::SessionCallbacks* callbacks)
{
    const auto create = Resolve<Loader::CreateSessionInstanceFunction>(Export::CreateSessionInstance);
    // The path is a temporary that lives until the call returns, so the library can use this
    // pointer only during the call.
    return create ? create(GetPluginPath(pluginId).c_str(), callbacks) : nullptr;
}

PluginManager::ASession* LoaderWrapper::CreateExportSessionInstance(int pluginId, PluginManager::ExportCallbacks* callbacks)
{
    const auto create = Resolve<Loader::CreateExportSessionInstanceFunction>(Export::CreateExportSessionInstance);
    return create ? create(GetPluginPath(pluginId).c_str(), callbacks) : nullptr;
}

PluginManager::ASession* LoaderWrapper::CreateImportSessionInstance(int pluginId, PluginManager::ImportCallbacks* callbacks)
{
    const auto create = Resolve<Loader::CreateImportSessionInstanceFunction>(Export::CreateImportSessionInstance);
    return create ? create(GetPluginPath(pluginId).c_str(), callbacks) : nullptr;
}

PluginManager::IPlugin* LoaderWrapper::GetPluginInstance(PluginManager::ASession* session)
{
    const auto get = Resolve<Loader::GetPluginInstanceFunction>(Export::GetPluginInstance);
    return get ? get(session) : nullptr;
}

void LoaderWrapper::FreeInstance(PluginManager::ASession* session)
{
    if (const auto free = Resolve<Loader::FreeInstanceFunction>(Export::FreeInstance))
        free(session);
}

// OnFeature fills features_ while get runs. The returned reference is to that member, which the
// next call clears, so a caller that needs the features of two plug-ins has to copy the first
// list.
const LoaderWrapper::FeatureList& LoaderWrapper::GetFeatures(PluginManager::IPlugin* plugin, PluginManager::ASession* session)
{
    features_.clear();
    if (const auto get = Resolve<Loader::GetFeaturesFunction>(Export::GetFeatures))
        get(plugin, session, &LoaderWrapper::OnFeature);
    return features_;
}

void LoaderWrapper::GetPreAcquisitionOptions(
    PluginManager::IPlugin* plugin, PluginManager::ASession* session, Loader::PreAcquisitionCallback callback)
{
    RequireLoading<Loader::GetPreAcquisitionOptionsFunction>(Export::GetPreAcquisitionOptions, "No GetPreAcquisitionOptions")(
        plugin, session, callback);
}

// Uses Require, so the library has to be loaded already. The running signature belongs to the
// calling thread: all blocks of one signature, and its Finalize, have to come from the same
// thread.
void LoaderWrapper::Update(const void* data, int size)
{
    Require<Loader::UpdateFunction>(Export::Update, "No Update Function Function", Missing::LoggedAndThrown)(data, size);
}

void LoaderWrapper::Finalize(const void* data, int size, char* out, int outSize)
{
    const auto finalize = Require<Loader::FinalizeFunction>(Export::Finalize, "No Finalize Function", Missing::LoggedAndThrown);
    if (!finalize(data, size, out, outSize)) {
        Tracer::PrintError("Size of an array %d is too small to store hash or Loader::Instance() is 0", outSize);
        throw std::runtime_error("Error Generating Hash");
    }
}

// Relies on Finalize starting the signature over: no further bytes are fed, and the text written
// to scratch is dropped. It throws as Finalize does.
void LoaderWrapper::ResetSignature()
{
    char scratch[SignatureBufferSize];
    Finalize(nullptr, 0, scratch, SignatureBufferSize);
}

void LoaderWrapper::ResetVerification()
{
    // Any expected text ends the verification; its verdict means nothing here.
    VerifyData(nullptr, 0, "AB");
}

void LoaderWrapper::UpdateVerify(const void* data, int size, const char* text, int textSize)
{
    Require<Loader::UpdateVerifyFunction>(Export::UpdateVerify, "No UpdateVerifyFunction", Missing::LoggedAndThrown)(
        data, size, text, textSize);
}

int LoaderWrapper::VerifyData(const void* data, int size, const char* text)
{
    const auto verify
        = Require<Loader::VerifyDataFunction>(Export::VerifyData, "No VerifyData function", Missing::LoggedAndThrown);
    // The length leaves out the terminator: "AB" is passed with 2. A null text is passed with 0,
    // because strlen must not be given null.
    return verify(data, size, text, text ? static_cast<int>(std::strlen(text)) : 0);
}

// One forwarder serves all four cipher calls because their exports share one function type, which
// a static_assert in LoaderExports.h enforces.
int LoaderWrapper::RunBlockCipher(Export which, const char* missingText, const unsigned char* in, int reserved1, int inSize,
    unsigned char* out, int reserved2, int reserved3)
{
    return RequireLoading<Loader::BlockCipherFunction>(which, missingText)(in, reserved1, inSize, out, reserved2, reserved3);
}

int LoaderWrapper::EncryptBlock(
    const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3)
{
    return RunBlockCipher(Export::EncryptBlock, "No EncryptBlock", in, reserved1, inSize, out, reserved2, reserved3);
}

int LoaderWrapper::DecryptBlock(
    const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3)
{
    return RunBlockCipher(Export::DecryptBlock, "No DecryptBlock", in, reserved1, inSize, out, reserved2, reserved3);
}

// The caller provides room for FinalBlockGrowth more bytes than it passes in: 100 bytes of input
// need 116 in out.
int LoaderWrapper::EncryptFinalBlock(
    const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3)
{
    return RunBlockCipher(Export::EncryptFinalBlock, "No EncryptFinalBlock", in, reserved1, inSize, out, reserved2, reserved3);
}

int LoaderWrapper::DecryptFinalBlock(
    const unsigned char* in, int reserved1, int inSize, unsigned char* out, int reserved2, int reserved3)
{
    return RunBlockCipher(Export::DecryptFinalBlock, "No DecryptFinalBlock", in, reserved1, inSize, out, reserved2, reserved3);
}

void LoaderWrapper::SetService(int code, const std::u16string& text)
{
    RequireLoading<Loader::SetServiceFunction>(Export::SetService, "No SetServiceFunction")(code, text.c_str());
}

int LoaderWrapper::BackUpService()
{
    return RequireLoading<Loader::BackUpServiceFunction>(Export::BackUpService, "No BackUpService")();
}

int LoaderWrapper::RestoreService()
{
    return RequireLoading<Loader::RestoreServiceFunction>(Export::RestoreService, "No RestoreServiceFunction")();
}

QString LoaderWrapper::GetSoftwareGuid()
{
    const auto get = RequireLoading<Loader::GetSoftwareGuidFunction>(
        Export::GetSoftwareGuid, "No GetSoftwareGuidFunction", Missing::LoggedAndThrown);
    char buffer[Loader::SoftwareGuidBufferSize];
    const int length = get(buffer, Loader::SoftwareGuidBufferSize);
    // A negative length means the text did not fit, so the buffer is not read. Otherwise the
    // length bounds the conversion; with the terminator counted, the 64 bytes hold at most 63 of
    // text.
    return length < 0 ? QString() : QString::fromUtf8(buffer, length);
}

namespace Loader {

// The object is made on the first call, and C++ guarantees that simultaneous first calls make only
// one. OnPluginInfo and OnFeature deliver to this object, so a separately constructed
// LoaderWrapper would not receive its plug-ins or features.
LoaderWrapper* Instance()
{
    static LoaderWrapper instance;
    return &instance;
}

} // namespace Loader
