/*
 * Stores a plug-in's description as plain integers and fixed-size text arrays held in place, with
 * no pointers, which is what lets the record be copied byte for byte. The text accessors convert
 * between those arrays and strings through ReadText and StoreText.
 */
#include "pluginmanager/contract/PluginInfo.h"

namespace PluginManager {

// The flag starts set, so GetFlag answers true until SetFlag(false); the other numbers start at 0
// and the texts empty.
PluginInfo::PluginInfo()
    : id_(0)
    , value1_(0)
    , versionMajor_(0)
    , versionMinor_(0)
    , value2_(0)
    , flag_(1)
    , name_ {}
    , path_ {}
    , text3_ {}
    , text4_ {}
{
}

int32_t PluginInfo::GetId() const
{
    return id_;
}

void PluginInfo::SetId(int32_t id)
{
    id_ = id;
}

int32_t PluginInfo::GetValue1() const
{
    return value1_;
}

void PluginInfo::SetValue1(int32_t value)
{
    value1_ = value;
}

int32_t PluginInfo::GetVersionMajor() const
{
    return versionMajor_;
}

int32_t PluginInfo::GetVersionMinor() const
{
    return versionMinor_;
}

void PluginInfo::SetVersion(int32_t major, int32_t minor)
{
    versionMajor_ = major;
    versionMinor_ = minor;
}

int32_t PluginInfo::GetValue2() const
{
    return value2_;
}

void PluginInfo::SetValue2(int32_t value)
{
    value2_ = value;
}

bool PluginInfo::GetFlag() const
{
    // Any non-zero integer counts as set, while SetFlag writes only 1 or 0.
    return flag_ != 0;
}

void PluginInfo::SetFlag(bool flag)
{
    flag_ = flag ? 1 : 0;
}

std::u16string PluginInfo::GetName() const
{
    // The caller gets its own string, which a later SetName does not change.
    return ReadText(name_);
}

void PluginInfo::SetName(const std::u16string& name)
{
    StoreText(name_, name);
}

std::u16string PluginInfo::GetPath() const
{
    return ReadText(path_);
}

void PluginInfo::SetPath(const std::u16string& path)
{
    StoreText(path_, path);
}

std::u16string PluginInfo::GetText3() const
{
    return ReadText(text3_);
}

void PluginInfo::SetText3(const std::u16string& text)
{
    StoreText(text3_, text);
}

std::u16string PluginInfo::GetText4() const
{
    return ReadText(text4_);
}

void PluginInfo::SetText4(const std::u16string& text)
{
    StoreText(text4_, text);
}

} // namespace PluginManager
