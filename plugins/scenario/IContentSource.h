#pragma once

#include <cstddef>
#include <cstdint>

namespace Scenario {

// A binary's content, read once from its start in pieces of any size.
class IContentSource {
public:
    IContentSource() = default;
    IContentSource(const IContentSource&) = delete;
    IContentSource& operator=(const IContentSource&) = delete;
    virtual ~IContentSource();

    virtual uint64_t Size() const = 0;
    // Copies up to capacity bytes into out; 0 once everything was read. Throws when the content cannot be read.
    virtual size_t Read(uint8_t* out, size_t capacity) = 0;
};

} // namespace Scenario
