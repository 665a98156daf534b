#pragma once

#include <QString>

// A tmpfs of a given size mounted on a fresh folder, for tests of a full disk; unmounted with the object.
// Mounting needs root, which the suite has in CI: a test that cannot mount fails instead of passing unseen.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, qint64 kibibytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // Gives the mounted file system another size; false when it cannot.
    bool Resize(qint64 kibibytes);
    // Mounts it again read-only, as a write-protected drive is; false when it cannot.
    bool MakeReadOnly();
    // Lets it hold no more files and folders than it holds now, as when they have used up every one; false when it
    // cannot.
    bool AllowNoMoreFiles();
    // Empty when mounting failed, with the reason in Error().
    QString Path() const { return mounted_ ? folder_ : QString(); }
    QString Error() const { return error_; }

private:
    QString folder_;
    QString error_;
    bool mounted_ = false;
};
