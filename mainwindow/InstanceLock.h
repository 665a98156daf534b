#pragma once

#include <QString>

#include <chrono>

// Named process-wide locks for the start-up checks: an flock on "<runtime folder>/<name>.lock". A lock is held
// while an open file description holds it, so a crashed holder frees it, and the descriptors are closed on exec
// so that programs this process starts never hold them.
namespace InstanceLock {

// The user's private folder "velmorakr-instance" in the runtime folder, else "velmorakr-instance-<uid>" in the
// temporary folder, or a name that follows it there (platform/io/PrivateFolder.h). Found once and kept; empty when
// none can be had, which leaves every lock unavailable.
QString RuntimeFolder();
// Forgets the folder found, so that the next call looks again (tests change the environment between cases).
void ForgetRuntimeFolder();

// "<runtime folder>/<name><suffix>", or empty without a runtime folder.
QString PathInRuntimeFolder(const QString& name, const char* suffix);

enum class Outcome {
    Taken, // this descriptor now holds the lock exclusively
    HeldElsewhere, // another open file description holds a lock on the file
    Unavailable, // no runtime folder, or the file could not be opened or locked
};

// One open lock file; closing it frees whatever lock it holds.
class LockFile {
public:
    LockFile() = default;
    explicit LockFile(int descriptor)
        : descriptor_(descriptor)
    {
    }
    ~LockFile();
    LockFile(LockFile&& other) noexcept;
    LockFile& operator=(LockFile&& other) noexcept;
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    bool IsOpen() const { return descriptor_ >= 0; }
    // One exclusive try without waiting.
    Outcome TryExclusive();
    // Turns the exclusive lock into a shared one, which others may share but not take exclusively.
    bool Share();
    void Close();

private:
    int descriptor_ = -1;
};

struct Attempt {
    Outcome outcome = Outcome::Unavailable;
    LockFile file; // open and holding the lock only when Taken
};

// One try on a fresh descriptor, without waiting.
Attempt TryLock(const QString& name);
// Tries until the lock is taken or the time is up; a free lock is taken at once.
Attempt WaitForLock(const QString& name, std::chrono::milliseconds timeout);

} // namespace InstanceLock
