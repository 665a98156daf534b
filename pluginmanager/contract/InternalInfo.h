#pragma once

#include "pluginmanager/contract/ContractApi.h"
#include "pluginmanager/contract/TextField.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PluginManager {

struct RecordLayout;

// A plug-in's own information about an acquired item: the plug-in, whether the acquisition was complete,
// the feature it came from, and a data block only the plug-in understands. Plug-ins receive a pointer to
// it, so the field order is part of the contract; each record owns its own data block.
class VKR_CONTRACT_API InternalInfo {
public:
    static constexpr int32_t DataCapacity = 1024;

    InternalInfo();
    InternalInfo(const InternalInfo& other);
    InternalInfo& operator=(const InternalInfo& other);
    ~InternalInfo();

    // Two integers the host carries and copies without giving them a meaning.
    int32_t (&GetReserved())[2];
    void SetReserved(const int32_t (&reserved)[2]);

    bool IsFullAcquired() const;
    void SetFullAcquired(bool fullAcquired);

    std::u16string GetFeatureName() const;
    void SetFeatureName(const std::u16string& name);

    int32_t GetPluginId() const;
    void SetPluginId(int32_t pluginId);

    // The meaningful bytes of the data block. A length a plug-in wrote outside 0..DataCapacity is read
    // as the nearest bound.
    std::vector<uint8_t> GetData() const;
    // Throws std::runtime_error for more than DataCapacity bytes and leaves the record unchanged.
    void SetData(const std::vector<uint8_t>& data);

private:
    friend struct RecordLayout;

    int32_t ValidDataLength() const;
    void CopyFrom(const InternalInfo& other);

    int32_t reserved_[2];
    int32_t fullAcquired_;
    char16_t featureName_[TextFieldLength];
    int32_t pluginId_;
    int32_t dataLength_;
    uint8_t* data_;
};

} // namespace PluginManager
