#pragma once

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>

class MapBackend;
class QLabel;
class QResizeEvent;

// The map page's view: embeds a map from the process's map backend at the first KML document it is handed and
// shows every document on it. A failed start is logged, explained in a label or a warning, and tried again at
// the next document.
class GoogleMapsView : public QWidget {
    Q_OBJECT

public:
    explicit GoogleMapsView(QWidget* parent = nullptr);
    ~GoogleMapsView() override;

    void LoadKML(QString kml);

    // How the view waits between two questions whether a new map is ready; tests wait without sleeping.
    using ReadyWait = std::function<void(std::chrono::milliseconds)>;
    void SetReadyWait(ReadyWait wait);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Initialize();
    // Creates the map, lays out its widget and waits until it is ready; throws on failure.
    void Embed(MapBackend& backend);
    void WaitUntilReady(MapBackend& backend);
    // Logs an error of the start, says so in the label and releases the backend.
    void FailStart(MapBackend& backend, const char* errorText);
    void ShowError(const QString& text);

    bool initialised_ = false;
    std::unique_ptr<MapBackend> backend_;
    QLabel* errorLabel_;
    ReadyWait readyWait_;
};
