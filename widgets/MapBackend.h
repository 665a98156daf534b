#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

class QString;
class QWidget;

// The map component that the map view embeds, one operation per step of the view's initialisation and loading.
// The program's backend is Marble's (widgets/marble); tests install a scripted one.
class MapBackend {
public:
    virtual ~MapBackend();

    // The component and what it needs to show a document are present on this machine.
    virtual bool IsInstalled() = 0;
    // Another program holds the component, so that this view must not take it.
    virtual bool IsRunningElsewhere() = 0;
    // One try at creating the map; false is a failure code, MapBackendError a failed call.
    virtual bool Create() = 0;
    // The created map's widget, or nullptr; it stays the backend's, which deletes it, even once the view lays it out.
    virtual QWidget* Widget() = 0;
    // The created map answers requests.
    virtual bool IsReady() = 0;
    // Shows the KML document; false when the map refuses it.
    virtual bool LoadKml(const QString& kml) = 0;
    // The view's new size, for a map that does not follow the view's layout.
    virtual void Resize(int width, int height) = 0;
    // Releases the map; a closed backend is only destroyed.
    virtual void Close() = 0;
};

// A failed call into the map component, with its message.
class MapBackendError : public std::runtime_error {
public:
    explicit MapBackendError(const std::string& message);
    ~MapBackendError() override;
};

using MapBackendFactory = std::function<std::unique_ptr<MapBackend>()>;

// The process-wide factory of map backends, set on the GUI thread before any window is built.
void SetMapBackendFactory(MapBackendFactory factory);
// A backend from the factory; without one, a backend that is not installed.
std::unique_ptr<MapBackend> CreateMapBackend();

// Sets a factory for its scope and puts the previous one back.
class ScopedMapBackendFactory {
public:
    explicit ScopedMapBackendFactory(MapBackendFactory factory);
    ~ScopedMapBackendFactory();
    ScopedMapBackendFactory(const ScopedMapBackendFactory&) = delete;
    ScopedMapBackendFactory& operator=(const ScopedMapBackendFactory&) = delete;

private:
    MapBackendFactory previous_;
};
