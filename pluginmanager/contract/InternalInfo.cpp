/*
 * Keeps a fixed-layout record together with a heap block of DataCapacity bytes that it allocates
 * once and frees in the destructor. Copies duplicate the block's contents, never the pointer. A
 * stored length is clamped before it bounds a read, while SetData refuses oversized input.
 */
#include "pluginmanager/contract/InternalInfo.h"

#include <algorithm>
#include <stdexcept>

namespace PluginManager {

// The length starts at 1 over a zeroed block, so GetData on a fresh record returns one zero byte,
// not an empty vector.
InternalInfo::InternalInfo()
    : reserved_ { 0, 0 }
    , fullAcquired_(1)
    , featureName_ {}
    , pluginId_(0)
    , dataLength_(1)
    , data_(new uint8_t[DataCapacity]())
{
}

// The block must exist before CopyFrom runs, because that writes into it.
InternalInfo::InternalInfo(const InternalInfo& other)
    : data_(new uint8_t[DataCapacity]())
{
    CopyFrom(other);
}

InternalInfo& InternalInfo::operator=(const InternalInfo& other)
{
    // Self-assignment would lose the data: CopyFrom zeroes the target block before it reads the
    // source.
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

InternalInfo::~InternalInfo()
{
    delete[] data_;
}

void InternalInfo::CopyFrom(const InternalInfo& other)
{
    std::copy(std::begin(other.reserved_), std::end(other.reserved_), reserved_);
    fullAcquired_ = other.fullAcquired_;
    std::copy(std::begin(other.featureName_), std::end(other.featureName_), featureName_);
    pluginId_ = other.pluginId_;
    // The length may come from a plug-in that wrote the record directly; never read past the block.
    dataLength_ = other.ValidDataLength();
    // Clears leftovers: when 10 bytes replace 100, bytes 10 to 99 become zero.
    std::fill(data_, data_ + DataCapacity, 0);
    std::copy(other.data_, other.data_ + dataLength_, data_);
}

int32_t InternalInfo::ValidDataLength() const
{
    // A length of -5 counts as 0, and 5000 counts as 1024.
    return std::clamp(dataLength_, 0, DataCapacity);
}

int32_t (&InternalInfo::GetReserved())[2]
{
    return reserved_;
}

void InternalInfo::SetReserved(const int32_t (&reserved)[2])
{
    std::copy(std::begin(reserved), std::end(reserved), reserved_);
}

bool InternalInfo::IsFullAcquired() const
{
    return fullAcquired_ != 0;
}

void InternalInfo::SetFullAcquired(bool fullAcquired)
{
    fullAcquired_ = fullAcquired ? 1 : 0;
}

std::u16string InternalInfo::GetFeatureName() const
{
    return ReadText(featureName_);
}

void InternalInfo::SetFeatureName(const std::u16string& name)
{
    StoreText(featureName_, name);
}

int32_t InternalInfo::GetPluginId() const
{
    return pluginId_;
}

void InternalInfo::SetPluginId(int32_t pluginId)
{
    pluginId_ = pluginId;
}

std::vector<uint8_t> InternalInfo::GetData() const
{
    return std::vector<uint8_t>(data_, data_ + ValidDataLength());
}

void InternalInfo::SetData(const std::vector<uint8_t>& data)
{
    // Checked before anything is written, so a refused call keeps the old length and bytes.
    if (data.size() > static_cast<size_t>(DataCapacity)) {
        throw std::runtime_error("Internal info data is longer than 1024 bytes");
    }
    dataLength_ = static_cast<int32_t>(data.size());
    std::fill(data_, data_ + DataCapacity, 0);
    std::copy(data.begin(), data.end(), data_);
}

} // namespace PluginManager
