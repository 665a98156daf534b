#pragma once

#include "pluginmanager/MemoryStream.h"

#include <stdexcept>
#include <utility>
#include <vector>

// A stream over bytes in memory, as a detection library sees a stored file. It can be told to fail
// its reads, and it counts the bytes read.
class MemoryStream : public PluginManager::MemoryStream {
public:
    explicit MemoryStream(std::vector<unsigned char> bytes)
        : PluginManager::MemoryStream(std::move(bytes))
    {
    }

    using INStream::Read;
    int32_t Read(unsigned char* buffer, int32_t count) override
    {
        if (failReads_)
            throw std::runtime_error("the stored file cannot be read");
        const int32_t n = PluginManager::MemoryStream::Read(buffer, count);
        bytesRead_ += n;
        return n;
    }

    int64_t BytesRead() const { return bytesRead_; }
    void FailReads() { failReads_ = true; }

private:
    int64_t bytesRead_ = 0;
    bool failReads_ = false;
};
