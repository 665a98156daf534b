#include "model/ThreadConnections.h"

#include "platform/tracing/Tracer.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

namespace Model {

// The connections by thread number, under a lock that a thread's end takes too.
class ConnectionTable {
public:
    explicit ConnectionTable(CaseChanges& changes)
        : changes_(changes)
    {
    }

    FireBirdDatabase& For(uint64_t thread)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        CloseIfAsked(thread);
        auto& connection = connections_[thread];
        if (!connection) {
            connection = std::make_unique<FireBirdDatabase>();
            connection->SetDriverFolder(driverFolder_);
            connection->SetCaseChanges(&changes_);
        }
        return *connection;
    }

    FireBirdDatabase* Find(uint64_t thread)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        CloseIfAsked(thread);
        const auto found = connections_.find(thread);
        return found == connections_.end() ? nullptr : found->second.get();
    }

    // The connection closes under the lock, so that CloseAll returns only once every attachment is gone.
    void Close(uint64_t thread)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.erase(thread);
        closeAsked_.erase(thread);
    }

    // Closes every connection but those that another thread than the caller is using; each of those is left to
    // its own thread, which closes it at its first use of the table once its run is over, or at its end.
    // Returns how many were left.
    size_t CloseAllNotInUse(uint64_t caller)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto entry = connections_.begin(); entry != connections_.end();) {
            if (entry->first != caller && entry->second->IsInUse()) {
                closeAsked_.insert(entry->first);
                ++entry;
            } else {
                closeAsked_.erase(entry->first);
                entry = connections_.erase(entry);
            }
        }
        return connections_.size();
    }

    void CloseEvery()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.clear();
        closeAsked_.clear();
    }

    void SetDriverFolder(const QString& folder)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        driverFolder_ = folder;
        for (auto& entry : connections_)
            entry.second->SetDriverFolder(folder);
    }

private:
    // Only once the thread's run is over: a reader still holds the connection by reference until then.
    void CloseIfAsked(uint64_t thread)
    {
        const auto found = connections_.find(thread);
        if (found == connections_.end() || closeAsked_.count(thread) == 0 || found->second->IsInUse())
            return;
        closeAsked_.erase(thread);
        connections_.erase(found);
    }

    CaseChanges& changes_;
    std::mutex mutex_;
    std::map<uint64_t, std::unique_ptr<FireBirdDatabase>> connections_;
    // The threads whose connection a CloseAll found in use and left for them to close.
    std::set<uint64_t> closeAsked_;
    QString driverFolder_;
};

namespace {

    // The running thread's number, never given to another thread of the process (the system reuses a
    // finished thread's identifier).
    uint64_t CurrentThreadNumber()
    {
        static std::atomic<uint64_t> lastNumber { 0 };
        thread_local const uint64_t number = ++lastNumber;
        return number;
    }

    // The tables in which the running thread has a connection, which its end closes.
    class ThreadEnd {
    public:
        ThreadEnd() = default;
        ~ThreadEnd()
        {
            for (const auto& table : tables_)
                if (const auto live = table.lock())
                    live->Close(CurrentThreadNumber());
        }
        ThreadEnd(const ThreadEnd&) = delete;
        ThreadEnd& operator=(const ThreadEnd&) = delete;

        void Watch(const std::shared_ptr<ConnectionTable>& table)
        {
            // Tables of closed cases go; a thread that serves many cases keeps a short list.
            tables_.erase(
                std::remove_if(tables_.begin(), tables_.end(), [](const auto& kept) { return kept.expired(); }), tables_.end());
            const bool watched
                = std::any_of(tables_.begin(), tables_.end(), [&](const auto& kept) { return kept.lock() == table; });
            if (!watched)
                tables_.push_back(table);
        }

    private:
        std::vector<std::weak_ptr<ConnectionTable>> tables_;
    };

    // Made on the thread's first connection, after the connection itself: thread-local objects end in the
    // reverse order of their making, so the logging that making the connection started on this thread is
    // still there when the thread's end closes it.
    ThreadEnd& CurrentThreadEnd()
    {
        thread_local ThreadEnd end;
        return end;
    }

} // namespace

ThreadConnections::ThreadConnections(CaseChanges& changes)
    : table_(std::make_shared<ConnectionTable>(changes))
{
}

ThreadConnections::~ThreadConnections()
{
    table_->CloseEvery();
}

FireBirdDatabase& ThreadConnections::ForCurrentThread()
{
    FireBirdDatabase& connection = table_->For(CurrentThreadNumber());
    CurrentThreadEnd().Watch(table_);
    return connection;
}

FireBirdDatabase* ThreadConnections::FindForCurrentThread() const
{
    return table_->Find(CurrentThreadNumber());
}

void ThreadConnections::CloseCurrentThread()
{
    table_->Close(CurrentThreadNumber());
}

bool ThreadConnections::CloseAll()
{
    const size_t left = table_->CloseAllNotInUse(CurrentThreadNumber());
    if (left != 0)
        Tracer::PrintError(
            "Model::ThreadConnections::CloseAll: %zu connection(s) in use by their threads are left to them to close.", left);
    return left == 0;
}

void ThreadConnections::SetDriverFolder(const QString& folder)
{
    table_->SetDriverFolder(folder);
}

} // namespace Model
