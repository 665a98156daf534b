#include "model/ThreadConnections.h"

namespace Model {

FireBirdDatabase& ThreadConnections::ForCurrentThread()
{
    auto& connection = connections_[std::this_thread::get_id()];
    if (!connection) {
        connection = std::make_unique<FireBirdDatabase>();
        connection->SetDriverFolder(driverFolder_);
    }
    return *connection;
}

FireBirdDatabase* ThreadConnections::FindForCurrentThread() const
{
    const auto found = connections_.find(std::this_thread::get_id());
    return found == connections_.end() ? nullptr : found->second.get();
}

void ThreadConnections::CloseCurrentThread()
{
    connections_.erase(std::this_thread::get_id());
}

void ThreadConnections::CloseAll()
{
    connections_.clear();
}

void ThreadConnections::SetDriverFolder(const QString& folder)
{
    driverFolder_ = folder;
    for (auto& entry : connections_)
        entry.second->SetDriverFolder(folder);
}

} // namespace Model
