#pragma once

#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace Model {

// Deciphers the chunks of stored files and checks them against their hashes on a thread of its own, so
// that the caller reads the next chunk meanwhile. The loader's running verification belongs to that
// thread. Verdicts come back in the order the files were begun; a file that has content needs a hash,
// and a file without content passes. Once cancel is set, work still queued is dropped and every file not
// yet decided passes: no verdict.
class ChunkVerifier {
public:
    explicit ChunkVerifier(const std::atomic_bool& cancel);
    // Drops what is still queued and joins the thread.
    ~ChunkVerifier();
    ChunkVerifier(const ChunkVerifier&) = delete;
    ChunkVerifier& operator=(const ChunkVerifier&) = delete;

    // The chunks added next belong to a new file with this hash.
    void BeginFile(const QByteArray& hash);
    // The file's next chunk as stored; waits while enough chunks are already queued.
    void AddChunk(int crypted, const QByteArray& stored);
    // Every chunk of the file has been added.
    void EndFile();
    // Files ended whose verdicts have not been taken.
    size_t FilesPending() const { return pending_; }
    // The verdict of the oldest ended file not yet taken, once decided. An error of the worker (a value
    // that cannot be deciphered) is thrown here.
    bool TakeVerdict();

private:
    struct Work {
        enum Kind { Begin, Chunk, End } kind;
        QByteArray bytes; // the hash for Begin, the stored chunk for Chunk
        int crypted = 0;
    };

    void Push(Work work);
    void Run();
    // The file's verdict for End, true for the rest.
    bool Process(const Work& work);

    const std::atomic_bool& cancel_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Work> queue_;
    std::deque<bool> verdicts_;
    std::exception_ptr error_;
    bool closing_ = false;
    size_t pending_ = 0;
    // The worker's state for the file in hand.
    QByteArray hash_;
    QByteArray piece_;
    bool hasPiece_ = false;
    std::thread worker_;
};

} // namespace Model
