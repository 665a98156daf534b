#pragma once

#include "pluginmanager/contract/ContractApi.h"

#include <cstdint>
#include <vector>

namespace PluginManager {

// The byte stream over a stored file of the evidence tree, handed to a plug-in by a binary's OpenStream
// entry. The order of the virtual operations is part of the contract: Read, Read into a vector, Seek,
// Write, GetSize, Close, destructor.
class VKR_CONTRACT_API INStream {
public:
    // Seek origins.
    static constexpr int32_t FromBegin = 0;
    static constexpr int32_t FromCurrent = 1;
    static constexpr int32_t FromEnd = 2;

    INStream() = default;
    INStream(const INStream&) = delete;
    INStream& operator=(const INStream&) = delete;

    // Copies up to count bytes from the current position; the number copied, 0 at the end.
    virtual int32_t Read(unsigned char* buffer, int32_t count) = 0;
    // Fills the vector's current length; the number of bytes read.
    virtual int32_t Read(std::vector<unsigned char>& data);
    virtual void Seek(int64_t offset, int32_t origin, int64_t* newPosition) = 0;
    // Appends the bytes.
    virtual void Write(const std::vector<unsigned char>& data) = 0;
    virtual int64_t GetSize() = 0;
    virtual void Close();
    virtual ~INStream();
};

} // namespace PluginManager
