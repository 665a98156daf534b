#pragma once

#include "pluginmanager/contract/INStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

// A stream over bytes in memory, as a detection library sees a stored file. It can be told to fail
// its reads, and it counts the bytes read.
class MemoryStream : public PluginManager::INStream {
public:
    explicit MemoryStream(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) { }

    using INStream::Read;
    int32_t Read(unsigned char* buffer, int32_t count) override
    {
        if (failReads_)
            throw std::runtime_error("the stored file cannot be read");
        const auto available = static_cast<int64_t>(bytes_.size()) - position_;
        const auto n = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(count, available)));
        if (n > 0)
            std::memcpy(buffer, bytes_.data() + position_, static_cast<size_t>(n));
        position_ += n;
        bytesRead_ += n;
        return n;
    }
    void Seek(int64_t offset, int32_t origin, int64_t* newPosition) override
    {
        const int64_t base = origin == FromBegin ? 0 : origin == FromEnd ? GetSize() : position_;
        position_ = std::clamp<int64_t>(base + offset, 0, GetSize());
        *newPosition = position_;
    }
    void Write(const std::vector<unsigned char>& data) override { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    int64_t GetSize() override { return static_cast<int64_t>(bytes_.size()); }

    int64_t Position() const { return position_; }
    int64_t BytesRead() const { return bytesRead_; }
    void FailReads() { failReads_ = true; }

private:
    std::vector<unsigned char> bytes_;
    int64_t position_ = 0;
    int64_t bytesRead_ = 0;
    bool failReads_ = false;
};
