/*
 * Writes bytes to a C runtime file and gathers small blocks in memory first. Write buffers blocks
 * shorter than the capacity and passes longer ones on; both routes end in DirectWritePartial,
 * which alone calls fwrite. The buffer never holds more than the capacity and goes out before a
 * block that bypasses it, so bytes reach the file in call order. Open must succeed before Write,
 * and Close or the destructor sends out what is left.
 */
#include "platform/io/BufferedWriteStream.h"

#include "platform/io/PrivateFile.h"

#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace Utilities::IO {

BufferedWriteStream::BufferedWriteStream(size_t capacity)
    : capacity_(capacity)
{
    buffer_.reserve(capacity);
}

BufferedWriteStream::~BufferedWriteStream()
{
    try {
        Close();
    } catch (...) {
        // A destructor must not throw; the bytes still buffered are lost.
    }
}

void BufferedWriteStream::AssertFileName(const char* path)
{
    if (!path)
        throw std::runtime_error("<BufferedWriteStream::AssertFileName> : Null pointer passed.");
}

void BufferedWriteStream::AssertPointer(const void* pointer)
{
    if (!pointer)
        throw std::runtime_error("<BufferedWriteStream::AssertIsOpen> : Null pointer passed.");
}

void BufferedWriteStream::AssertIsOpen() const
{
    if (!file_)
        throw std::runtime_error("<BufferedWriteStream::AssertIsOpen> : File not opened.");
}

void BufferedWriteStream::Open(const char* path)
{
    AssertFileName(path);
    // Bytes buffered for the previous file must go there before file_ changes; if that fails, the
    // exception leaves before the new file is emptied.
    Close();
    const int descriptor = Platform::OpenPrivateLogFile(path, O_WRONLY | O_TRUNC);
    file_ = descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb");
    // After a successful fdopen, fclose closes the descriptor too; only when fdopen fails must it
    // be closed here.
    if (descriptor >= 0 && !file_)
        ::close(descriptor);
    AssertIsOpen();
    // Unbuffered: each write reaches the system at once, so the count written is the count in the file.
    if (capacity_ == 0)
        std::setvbuf(file_, nullptr, _IONBF, 0);
}

void BufferedWriteStream::Close()
{
    if (!file_)
        return;
    FILE* file = file_;
    try {
        // The flush needs file_ still set, so it is cleared only afterwards; on failure the FILE
        // is closed before the exception goes on.
        FlushBuffer();
    } catch (...) {
        file_ = nullptr;
        std::fclose(file);
        throw;
    }
    file_ = nullptr;
    std::fclose(file);
}

void BufferedWriteStream::Flush()
{
    FlushBuffer();
    if (file_)
        std::fflush(file_);
}

void BufferedWriteStream::FlushBuffer()
{
    if (buffer_.empty())
        return;
    DirectWrite(buffer_.data(), buffer_.size());
    // Reached only when the whole buffer was written, as DirectWrite throws on a short write.
    buffer_.clear();
}

void BufferedWriteStream::Write(const void* bytes, size_t length)
{
    AssertPointer(bytes);
    AssertIsOpen();
    if (length == 0)
        return;
    if (capacity_ == 0) {
        DirectWrite(bytes, length);
        return;
    }
    // With capacity 10 and 6 bytes held, a block of 4 still fits, while one of 5 sends the 6 out
    // first.
    if (length > capacity_ - buffer_.size())
        FlushBuffer();
    if (length < capacity_) {
        const auto* first = static_cast<const uint8_t*>(bytes);
        buffer_.insert(buffer_.end(), first, first + length);
    } else {
        DirectWrite(bytes, length);
    }
}

void BufferedWriteStream::Write(const std::vector<uint8_t>& bytes)
{
    // An empty vector may have a null data pointer, which the other Write would reject with an
    // exception.
    if (!bytes.empty())
        Write(bytes.data(), bytes.size());
}

void BufferedWriteStream::DirectWrite(const void* bytes, size_t length)
{
    if (DirectWritePartial(bytes, length) != length)
        throw std::runtime_error("<BufferedWriteStream::DirectWrite> : error writing data to the file");
}

size_t BufferedWriteStream::DirectWritePartial(const void* bytes, size_t length)
{
    AssertPointer(bytes);
    AssertIsOpen();
    if (length == 0)
        return 0;
    return std::fwrite(bytes, 1, length, file_);
}

uint32_t BufferedWriteStream::Tell() const
{
    if (!file_)
        return 0;
    // Bytes still in buffer_ are not part of this position; FlushBuffer must run first to have
    // them counted.
    const long position = std::ftell(file_);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}

bool BufferedWriteStream::RenameFile(const char* oldPath, const char* newPath)
{
    AssertFileName(oldPath);
    AssertFileName(newPath);
    // With two equal names, removing the target would delete the very file to be renamed.
    if (std::strcmp(oldPath, newPath) != 0)
        std::remove(newPath);
    return std::rename(oldPath, newPath) == 0;
}

} // namespace Utilities::IO
