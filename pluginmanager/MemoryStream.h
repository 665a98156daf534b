#pragma once

#include "pluginmanager/contract/INStream.h"

#include <cstdint>
#include <vector>

namespace PluginManager {

// A stream over bytes held in memory, for a reader that takes a stream (file-type detection) when the
// bytes are already at hand. Positions stay between 0 and the size.
class MemoryStream : public INStream {
public:
    explicit MemoryStream(std::vector<unsigned char> bytes);

    using INStream::Read;
    int32_t Read(unsigned char* buffer, int32_t count) override;
    void Seek(int64_t offset, int32_t origin, int64_t* newPosition) override;
    // Appends the bytes.
    void Write(const std::vector<unsigned char>& data) override;
    int64_t GetSize() override;

    int64_t Position() const { return position_; }

private:
    std::vector<unsigned char> bytes_;
    int64_t position_ = 0;
};

} // namespace PluginManager
