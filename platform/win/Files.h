#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Platform {

// The longest path, in characters, that the functions which promise a limit accept.
constexpr size_t MaxPath = 260;

// True when anything exists at the path, a folder or a dangling symbolic link included.
bool FileExistsA(const std::string& path);
bool FileExistsW(const std::u16string& path);

bool SetCurrentDirectoryW(const std::u16string& folder);
// Copies the current folder with its terminating 0 into the buffer and returns its length without the 0;
// when the buffer is too small, returns the length the buffer needs (0 included) and leaves it alone;
// 0 on failure.
uint32_t GetCurrentDirectoryW(uint32_t bufferLength, char16_t* buffer);

// Opens the file for reading to take its size; false (size 0) when it cannot be opened or is a folder.
bool QueryFileSize(const std::u16string& path, uint64_t& size);

// Waits until the file can be opened (up to 100 tries, pausing 500 ms after each failure) and deletes it.
// Returns true; throws std::runtime_error "Can't delete file". The pause can be replaced for tests.
bool DeleteFileWithRetry(
    const std::u16string& path, const std::function<void(uint32_t milliseconds)>& pause = std::function<void(uint32_t)>());

// The temporary folder (TemporaryFolder, UserFolders.h) ending with '/', for showing.
std::u16string NameSystemTempPath();
// The same for writing there; throws std::runtime_error "Could not get system temp path" when even /tmp
// is no folder.
std::u16string GetSystemTempPath();

// Creates an empty file of a new name "<first 3 characters of prefix><6 unique characters>.tmp" in the
// folder and returns its path. Throws std::runtime_error "Unable to create the temporary file because file
// path is more than MAX_PATH." and "Unable to create the temporary file.".
std::u16string CreateTempFileName(const std::u16string& folder, const std::u16string& prefix);

} // namespace Platform
