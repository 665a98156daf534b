#pragma once

#include <QString>

#include <memory>

namespace Model {

// The MD5 and SHA-1 digests of a stored file, kept up to date while its bytes are written. Large pieces
// are hashed on a worker thread, beside the caller's own work, straight from the caller's bytes: they
// must stay as they are until Settle, the next Update, Reset, a digest or the end of this object.
class FileDigests {
public:
    FileDigests();
    ~FileDigests();
    FileDigests(const FileDigests&) = delete;
    FileDigests& operator=(const FileDigests&) = delete;

    void Update(const unsigned char* data, size_t length);
    // Returns once every byte given is hashed.
    void Settle() const noexcept;
    // Forgets every byte.
    void Reset();
    // The digests of the bytes so far, as lower-case hexadecimal text; the running state stays.
    QString Md5Hex() const;
    QString Sha1Hex() const;

private:
    struct State;

    std::unique_ptr<State> state_;
};

} // namespace Model
