#pragma once

#include <cstdint>
#include <string>

namespace Platform {

enum class CopyProgressAnswer : uint32_t { Continue = 0, Cancel = 1 };

// Called after every chunk written with the source's size and the bytes copied so far.
using CopyProgressRoutine = CopyProgressAnswer (*)(uint64_t totalBytes, uint64_t copiedBytes, void* data);

enum CopyFlags : uint32_t { CopyFailIfExists = 0x1 };

enum CopyResult : int { CopySucceeded = 0, CopyFailed = 1, CopyDiskFull = 2, CopyAccessDenied = 3 };

// Copies a file in chunks, reporting progress to the routine (may be null), and makes the copy durable
// before it succeeds. A failed or cancelled copy leaves no partial target file behind. The program copies only
// cases: the copy is the user's alone (PrivateFile.h), whatever the source's mode.
int CopyFileWithProgress(
    const std::u16string& source, const std::u16string& target, CopyProgressRoutine progress, void* data, uint32_t flags);

// The result code for the errno of a failed copy step.
int CopyResultFromErrno(int error);

} // namespace Platform
