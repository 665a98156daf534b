#pragma once

#include <QString>

#include <memory>

namespace Model {

// The MD5 and SHA-1 digests of a stored file, kept up to date while its bytes are written. Large pieces
// are hashed on a worker thread from a copy, beside the caller's own work; the digests wait for it.
class FileDigests {
public:
    FileDigests();
    ~FileDigests();
    FileDigests(const FileDigests&) = delete;
    FileDigests& operator=(const FileDigests&) = delete;

    void Update(const unsigned char* data, size_t length);
    // Forgets every byte.
    void Reset();
    // The digests of the bytes so far, as lower-case hexadecimal text; the running state stays.
    QString Md5Hex() const;
    QString Sha1Hex() const;

private:
    struct State;
    // Waits for the piece being hashed in the background, if any.
    void Wait() const;

    std::unique_ptr<State> state_;
};

} // namespace Model
