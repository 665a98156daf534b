/*
 * Keeps one factory of map backends for the process and makes backends from it, falling back to
 * one that reports itself as not installed, so that callers need no null check.
 */
#include "widgets/MapBackend.h"

#include <QString>

#include <utility>

namespace {

// What a machine without a map component has.
class MissingMapBackend : public MapBackend {
public:
    bool IsInstalled() override { return false; }
    bool IsRunningElsewhere() override { return false; }
    bool Create() override { return false; }
    QWidget* Widget() override { return nullptr; }
    bool IsReady() override { return false; }
    bool LoadKml(const QString&) override { return false; }
    void Resize(int, int) override { }
    void Close() override { }
};

MapBackendFactory& Factory()
{
    // Built at the first call, the factory is ready even for code that runs during static
    // initialisation.
    static MapBackendFactory factory;
    return factory;
}

} // namespace

MapBackend::~MapBackend() = default;

MapBackendError::MapBackendError(const std::string& message)
    : std::runtime_error(message)
{
}

MapBackendError::~MapBackendError() = default;

void SetMapBackendFactory(MapBackendFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<MapBackend> CreateMapBackend()
{
    // Calling an empty std::function would throw, and a set factory may still return null; both
    // cases end in the fallback.
    if (Factory()) {
        if (auto backend = Factory()())
            return backend;
    }
    return std::make_unique<MissingMapBackend>();
}

ScopedMapBackendFactory::ScopedMapBackendFactory(MapBackendFactory factory)
    : previous_(std::move(Factory()))
{
    // The move above leaves the old value unspecified, so it must be overwritten. Nested scopes
    // have to end in reverse order to restore the right factory.
    Factory() = std::move(factory);
}

ScopedMapBackendFactory::~ScopedMapBackendFactory()
{
    Factory() = std::move(previous_);
}
