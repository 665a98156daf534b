#pragma once

// The objects a plug-in hands out through the loader: its plug-in instance and its features.

#include "pluginmanager/contract/ContractApi.h"
#include "pluginmanager/contract/PreAcquisitionQuestion.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PluginManager {

class ASession;
struct ConnectionInfo;
struct FolderCallbacks;

// One acquirable kind of content of an acquisition plug-in. Features stay owned by their plug-in.
class VKR_CONTRACT_API IFeature {
public:
    IFeature() = default;
    IFeature(const IFeature&) = delete;
    IFeature& operator=(const IFeature&) = delete;
    virtual ~IFeature();

    // Reports failure by throwing.
    virtual void Acquire(ASession* session) = 0;
    virtual const std::u16string& GetName() const = 0;
    // A FeatureType value, or NoContentType for a feature that is not shown as content.
    virtual int32_t GetContentType() const = 0;

    static constexpr int32_t NoContentType = -1;
};

// The questions a plug-in asks before an acquisition; the array and everything it points to stay
// owned by the plug-in, the host writes only the answers.
struct PreAcquisitionOptions {
    std::u16string title;
    std::u16string shortDescription;
    std::vector<PreAcquisitionQuestion> questions;
};

// Every plug-in instance; the loader deletes it with its session.
class VKR_CONTRACT_API IPlugin {
public:
    IPlugin() = default;
    IPlugin(const IPlugin&) = delete;
    IPlugin& operator=(const IPlugin&) = delete;
    virtual ~IPlugin();
};

// A plug-in that acquires a device. Every operation reports failure by throwing.
class VKR_CONTRACT_API AcquisitionPlugin : public IPlugin {
public:
    ~AcquisitionPlugin() override;

    virtual std::vector<IFeature*> GetFeatures(ASession* session) = 0;
    // Null when the plug-in asks nothing.
    virtual PreAcquisitionOptions* GetPreAcquisitionOptions(ASession* session) = 0;
    virtual IFeature* GetPropertiesFeature() = 0;
    virtual void Connect(ASession* session, ConnectionInfo* connection) = 0;
    virtual void Disconnect(ASession* session) = 0;
};

// A plug-in that brings a file or folder into the case; it learns the source through the import table.
// Each operation answers 0 on success.
class VKR_CONTRACT_API IImportPlugin : public IPlugin {
public:
    ~IImportPlugin() override;

    virtual int32_t Import(ASession* session) = 0;
    virtual int32_t Initialize(ASession* session) = 0;
    virtual int32_t Deinitialize(ASession* session) = 0;
    // The FeatureType of what the plug-in imports.
    virtual int32_t GetContentType() const = 0;
};

// A plug-in that writes the whole case into a document; it learns the destination through the export
// table. Each operation answers 0 on success.
class VKR_CONTRACT_API IExportPlugin : public IPlugin {
public:
    ~IExportPlugin() override;

    // root: the table of the case's root folder; caseInformation: a CaseInformationBlock's data, or null
    // when the case information is not to be exported. Both stay valid until the call returns.
    virtual int32_t Export(ASession* session, FolderCallbacks* root, const char16_t* caseInformation) = 0;
    virtual int32_t Initialize(ASession* session) = 0;
    virtual int32_t Deinitialize(ASession* session) = 0;
};

} // namespace PluginManager
