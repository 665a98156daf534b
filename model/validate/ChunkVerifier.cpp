#include "model/validate/ChunkVerifier.h"

#include "model/crypt/DatabaseCryptor.h"
#include "pluginmanager/LoaderWrapper.h"

#include <utility>

namespace Model {

namespace {

    // Chunks are up to a mebibyte: a few queued keep the worker busy without holding much memory.
    constexpr size_t MostQueued = 4;

} // namespace

ChunkVerifier::ChunkVerifier(const std::atomic_bool& cancel)
    : cancel_(cancel)
    , worker_([this] { Run(); })
{
}

ChunkVerifier::~ChunkVerifier()
{
    {
        std::lock_guard<std::mutex> guard(lock_);
        closing_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    worker_.join();
}

void ChunkVerifier::BeginFile(const QByteArray& hash)
{
    Push({ Work::Begin, hash });
}

void ChunkVerifier::AddChunk(int crypted, const QByteArray& stored)
{
    Push({ Work::Chunk, stored, crypted });
}

void ChunkVerifier::EndFile()
{
    ++pending_;
    Push({ Work::End, {} });
}

void ChunkVerifier::Push(Work work)
{
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return queue_.size() < MostQueued || closing_; });
    queue_.push_back(std::move(work));
    changed_.notify_all();
}

bool ChunkVerifier::TakeVerdict()
{
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait(guard, [this] { return !verdicts_.empty() || error_; });
    if (error_)
        std::rethrow_exception(error_);
    const bool verdict = verdicts_.front();
    verdicts_.pop_front();
    --pending_;
    return verdict;
}

void ChunkVerifier::Run()
{
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        changed_.wait(guard, [this] { return !queue_.empty() || closing_; });
        if (closing_)
            return;
        Work work = std::move(queue_.front());
        queue_.pop_front();
        changed_.notify_all();
        const bool failed = static_cast<bool>(error_);
        guard.unlock();
        bool verdict = true;
        if (!failed) {
            try {
                // Once cancelled, no verdict: the file passes.
                verdict = Process(work) || cancel_;
            } catch (...) {
                guard.lock();
                error_ = std::current_exception();
                changed_.notify_all();
                continue;
            }
        }
        guard.lock();
        if (work.kind == Work::End) {
            verdicts_.push_back(verdict);
            changed_.notify_all();
        }
    }
}

bool ChunkVerifier::Process(const Work& work)
{
    LoaderWrapper& loader = *Loader::Instance();
    switch (work.kind) {
    case Work::Begin:
        hash_ = work.bytes;
        piece_.clear();
        hasPiece_ = false;
        if (!hash_.isEmpty())
            loader.ResetVerification();
        return true;
    case Work::Chunk:
        // A file with content but no hash fails whatever its chunks hold.
        if (cancel_ || hash_.isEmpty()) {
            hasPiece_ = true;
            return true;
        }
        // Every chunk but the last goes to the running verification, the last one to its verdict; the
        // stored hash covers the chunks in order, so a chunk cut short or missing is a mismatch.
        if (hasPiece_)
            loader.UpdateVerify(piece_.constData(), piece_.size(), hash_.constData(), hash_.size());
        piece_ = DatabaseCryptor::Decrypt(work.crypted, work.bytes);
        hasPiece_ = true;
        return true;
    case Work::End:
        // A file without content passes, with or without a hash.
        if (!hasPiece_)
            return true;
        if (hash_.isEmpty())
            return false;
        if (cancel_) {
            // Cancelled part of the way through: no verdict, and nothing left behind.
            loader.ResetVerification();
            return true;
        }
        return loader.VerifyData(piece_.constData(), piece_.size(), hash_.constData()) == 1;
    }
    return true;
}

} // namespace Model
