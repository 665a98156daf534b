#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace Utilities::IO {

// A file stream over the C runtime with an optional write buffer; capacity 0 writes straight through.
// Every error is a std::runtime_error.
class BufferedWriteStream {
public:
    explicit BufferedWriteStream(size_t capacity);
    virtual ~BufferedWriteStream();
    BufferedWriteStream(const BufferedWriteStream&) = delete;
    BufferedWriteStream& operator=(const BufferedWriteStream&) = delete;

    // Opens the file for writing from its start, made or emptied, its user's alone (0600, whatever the umask), and
    // closed on exec: no program that this process starts may hold it.
    void Open(const char* path);
    void Close();
    void Flush();
    void FlushBuffer();

    void Write(const void* bytes, size_t length);
    void Write(const std::vector<uint8_t>& bytes);
    void DirectWrite(const void* bytes, size_t length);
    // Writes what it can and returns the count of bytes that reached the file; throws nothing for a short write.
    size_t DirectWritePartial(const void* bytes, size_t length);

    uint32_t Tell() const;
    bool IsOpen() const { return file_ != nullptr; }

    static bool RenameFile(const char* oldPath, const char* newPath);

private:
    static void AssertFileName(const char* path);
    static void AssertPointer(const void* pointer);
    void AssertIsOpen() const;

    FILE* file_ = nullptr;
    std::vector<uint8_t> buffer_;
    size_t capacity_;
};

} // namespace Utilities::IO
