/*
 * Copies a file in chunks, reports progress and turns errno values into copy results. Source and
 * target are opened and compared before anything is truncated. Inside the copy, failures travel as
 * exceptions carrying their errno, so that one place removes the partial target and chooses the
 * result.
 */
#include "platform/win/FileCopy.h"

#include "platform/io/FileIdentity.h"
#include "platform/io/PrivateFile.h"
#include "platform/sync/AutoHandle.h"
#include "platform/text/Utf16.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

    constexpr size_t ChunkSize = 1 << 20;

    // Carries the errno of the step that failed.
    struct CopyError {
        int error;
    };

    void ThrowErrno()
    {
        throw CopyError { errno };
    }

    void WriteAll(int descriptor, const char* bytes, size_t length)
    {
        // write may take fewer bytes than asked, so the rest is offered again until nothing is
        // left.
        while (length > 0) {
            const ssize_t written = ::write(descriptor, bytes, length);
            if (written < 0) {
                // A signal arrived before any byte was written; the same call is repeated.
                if (errno == EINTR)
                    continue;
                ThrowErrno();
            }
            bytes += written;
            length -= static_cast<size_t>(written);
        }
    }

    // Removes the target only while the path still names the regular file this copy wrote: a device such
    // as /dev/full or a file swapped in by someone else is never unlinked.
    void RemovePartialTarget(const std::string& path, const struct stat& written)
    {
        if (S_ISREG(written.st_mode) && IdentityOfName(path) == IdentityOf(written))
            ::unlink(path.c_str());
    }

    void Copy(int source, int target, uint64_t total, CopyProgressRoutine progress, void* data)
    {
        std::vector<char> chunk(ChunkSize);
        uint64_t copied = 0;
        for (;;) {
            const ssize_t read = ::read(source, chunk.data(), chunk.size());
            if (read < 0) {
                if (errno == EINTR)
                    continue;
                ThrowErrno();
            }
            if (read == 0)
                break;
            WriteAll(target, chunk.data(), static_cast<size_t>(read));
            copied += static_cast<uint64_t>(read);
            // Called after each chunk is written. The total was read before the copy began, so the
            // copied count can pass it when the source grows meanwhile.
            if (progress != nullptr && progress(total, copied, data) == CopyProgressAnswer::Cancel)
                throw CopyError { ECANCELED };
        }
        // A full disk may show only when the data reaches it.
        if (::fsync(target) != 0 && errno != EINVAL && errno != EROFS)
            ThrowErrno();
    }

} // namespace

int CopyResultFromErrno(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return CopyDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return CopyAccessDenied;
    // A cancelled copy arrives here as ECANCELED and so counts as CopyFailed.
    default:
        return CopyFailed;
    }
}

int CopyFileWithProgress(
    const std::u16string& source, const std::u16string& target, CopyProgressRoutine progress, void* data, uint32_t flags)
{
    const std::string sourcePath = Utf16ToUtf8(source);
    const std::string targetPath = Utf16ToUtf8(target);
    AutoHandle input(::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC), AutoHandle::Unchecked());
    struct stat sourceStatus { };
    if (input.Get() == AutoHandle::InvalidHandle || ::fstat(input.Get(), &sourceStatus) != 0)
        return CopyResultFromErrno(errno);
    // Opening a directory read-only succeeds, so it has to be turned away here.
    if (S_ISDIR(sourceStatus.st_mode))
        return CopyFailed;

    // Truncation waits until the target is known not to be the source itself.
    const int createFlags = (flags & CopyFailIfExists) != 0 ? O_EXCL : 0;
    AutoHandle output(
        ::open(targetPath.c_str(), O_WRONLY | O_CLOEXEC | O_CREAT | createFlags, PrivateFileMode), AutoHandle::Unchecked());
    if (output.Get() == AutoHandle::InvalidHandle)
        return CopyResultFromErrno(errno);
    struct stat targetStatus { };
    if (::fstat(output.Get(), &targetStatus) != 0)
        return CopyResultFromErrno(errno);
    // Returns before the try block, so the source is neither truncated nor removed when both paths
    // name one file.
    if (IdentityOf(sourceStatus) == IdentityOf(targetStatus))
        return CopyFailed;
    // The mode given to open applies only to a file it creates; one that already existed gets its
    // mode here.
    if (S_ISREG(targetStatus.st_mode))
        SetPrivateMode(output.Get(), targetPath);
    // From here on a failure removes the target; the returns above leave it in place.
    try {
        if (S_ISREG(targetStatus.st_mode) && ::ftruncate(output.Get(), 0) != 0)
            ThrowErrno();
        Copy(input.Get(), output.Get(), static_cast<uint64_t>(sourceStatus.st_size), progress, data);
        // Closed by hand because close can still report a write error, which must count as a
        // failed copy.
        if (::close(output.Release()) != 0)
            throw CopyError { errno };
    } catch (const CopyError& failure) {
        // The errno travels in the exception, so the calls made during removal cannot change the
        // result.
        RemovePartialTarget(targetPath, targetStatus);
        return CopyResultFromErrno(failure.error);
    } catch (...) {
        // A progress routine that throws still leaves no partial copy behind.
        RemovePartialTarget(targetPath, targetStatus);
        throw;
    }
    return CopySucceeded;
}

} // namespace Platform
