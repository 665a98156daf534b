#pragma once

#include "pluginmanager/contract/ContractApi.h"
#include "pluginmanager/contract/TextField.h"

#include <cstdint>
#include <string>

namespace PluginManager {

struct RecordLayout;

// One installed plug-in as the loader reports it: identifier, version, name and the path that is the
// loader's key for it. It crosses to the loader by value and is copied byte for byte.
class VKR_CONTRACT_API PluginInfo {
public:
    PluginInfo();

    int32_t GetId() const;
    void SetId(int32_t id);
    // The integers at offsets 4 and 16, the flag and the third and fourth texts mean nothing to the host.
    int32_t GetValue1() const;
    void SetValue1(int32_t value);
    int32_t GetVersionMajor() const;
    int32_t GetVersionMinor() const;
    void SetVersion(int32_t major, int32_t minor);
    int32_t GetValue2() const;
    void SetValue2(int32_t value);
    bool GetFlag() const;
    void SetFlag(bool flag);

    std::u16string GetName() const;
    void SetName(const std::u16string& name);
    std::u16string GetPath() const;
    void SetPath(const std::u16string& path);
    std::u16string GetText3() const;
    void SetText3(const std::u16string& text);
    std::u16string GetText4() const;
    void SetText4(const std::u16string& text);

private:
    friend struct RecordLayout;

    int32_t id_;
    int32_t value1_;
    int32_t versionMajor_;
    int32_t versionMinor_;
    int32_t value2_;
    int32_t flag_;
    char16_t name_[TextFieldLength];
    char16_t path_[TextFieldLength];
    char16_t text3_[TextFieldLength];
    char16_t text4_[TextFieldLength];
};

} // namespace PluginManager
