/*
 * Embeds a map in a widget at the first LoadKML call. Initialize checks a new backend, lets Embed
 * create the map and wait for it, and only then moves the backend into backend_ and sets
 * initialised_. Until that hand-over the backend is a local of Initialize, so a failed start
 * destroys it and the next LoadKML begins again with another. Exceptions from the backend's start,
 * load, resize and close calls end in the log.
 */
#include "widgets/GoogleMapsView.h"

#include "platform/tracing/Tracer.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/MapBackend.h"
#include "widgets/ModalSeam.h"

#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <stdexcept>
#include <thread>

namespace {

const int CreateTries = 3;
const int ReadyPolls = 5;
const std::chrono::milliseconds ReadyPollInterval(500);

[[noreturn]] void LogAndFail(const char* text)
{
    Tracer::PrintError("%s", text);
    throw std::runtime_error(text);
}

// A map that failed to start is released at once, so that no half-made map stays behind a later try.
void CloseBackend(MapBackend& backend)
{
    // The destructor and the error handlers of the start both come through here. An exception
    // leaving the destructor would end the program, so none may pass.
    try {
        backend.Close();
    } catch (...) {
        Tracer::PrintError("Could not close Google Earth");
    }
}

} // namespace

GoogleMapsView::GoogleMapsView(QWidget* parent)
    : QWidget(parent)
    , errorLabel_(new QLabel(tr("View.Error.GoogleEarthNotInstalled"), this))
    , readyWait_([](std::chrono::milliseconds interval) { std::this_thread::sleep_for(interval); })
{
    // Embed adds the map through layout(), so the view must have a layout from construction on.
    QLayout* viewLayout = layout();
    if (!viewLayout)
        viewLayout = new QVBoxLayout(this);
    errorLabel_->setObjectName("errorLabel");
    errorLabel_->setAlignment(Qt::AlignCenter);
    errorLabel_->setWordWrap(true);
    errorLabel_->hide();
    viewLayout->addWidget(errorLabel_);
}

GoogleMapsView::~GoogleMapsView()
{
    // The map widget, a child of this view, goes with its backend before QWidget deletes the children.
    if (backend_)
        CloseBackend(*backend_);
    backend_.reset();
}

void GoogleMapsView::SetReadyWait(ReadyWait wait)
{
    readyWait_ = std::move(wait);
}

void GoogleMapsView::LoadKML(QString kml)
{
    if (!initialised_)
        Initialize();
    try {
        // Initialize reports a failure only by leaving backend_ empty. Throwing here sends that
        // case to the same log line as a failed load; the document is not kept for a later try.
        if (!backend_)
            throw MapBackendError("The map is not initialised");
        if (!backend_->LoadKml(kml))
            Tracer::PrintError("KML was not loaded");
    } catch (const MapBackendError& error) {
        Tracer::PrintError("%s", error.what());
    } catch (...) {
        Tracer::PrintError("Could not load KML");
    }
}

void GoogleMapsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Until the start has succeeded there is no map to tell. Embed passes on the view's size of
    // that moment itself.
    if (!backend_)
        return;
    try {
        backend_->Resize(event->size().width(), event->size().height());
    } catch (const std::exception& error) {
        Tracer::PrintError("%s", error.what());
    } catch (...) {
        Tracer::PrintError("Unknown exception");
    }
}

void GoogleMapsView::Initialize()
{
    std::unique_ptr<MapBackend> backend = CreateMapBackend();
    try {
        // Both checks come before Create, so their returns leave no map to close.
        if (!backend->IsInstalled()) {
            Tracer::PrintError("Google Earth is not installed");
            ShowError(tr("View.Error.GoogleEarthNotInstalled"));
            return;
        }
        if (backend->IsRunningElsewhere()) {
            Tracer::PrintError("Google Earth is running");
            CustomMessageBox warning(QMessageBox::Critical, tr("View.Error.GoogleEarthRunning.Title"),
                tr("View.Error.GoogleEarthRunning.Text"), QMessageBox::Ok, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
            RunModal(warning);
            return;
        }
        Embed(*backend);
    } catch (const MapBackendError& error) {
        // This handler must stand before the one for std::exception, which would also catch a
        // MapBackendError and treat it as an unknown error in the label.
        Tracer::PrintError("%s", error.what());
        CloseBackend(*backend);
        return;
    } catch (const std::exception& error) {
        FailStart(*backend, error.what());
        return;
    } catch (...) {
        FailStart(*backend, "");
        return;
    }
    // Handing over last keeps LoadKML and resizeEvent away from a map that is still starting, even
    // if events arrive while Embed runs.
    backend_ = std::move(backend);
    initialised_ = true;
    // An earlier failed try may have left its text showing.
    errorLabel_->hide();
}

void GoogleMapsView::Embed(MapBackend& backend)
{
    bool created = false;
    // A false result and a MapBackendError each use up one of the three tries. Any other exception
    // leaves the loop and ends the start at once.
    for (int tries = 0; tries < CreateTries && !created; ++tries) {
        try {
            created = backend.Create();
        } catch (const MapBackendError&) {
            Tracer::PrintError("Create instance failed");
        }
    }
    if (!created)
        LogAndFail("Google Earth Could not be initialized");
    QWidget* map = backend.Widget();
    if (!map)
        throw MapBackendError("The map has no window");
    // The layout makes the map a child of this view, which is why the destructor must release the
    // backend before QWidget deletes its children.
    layout()->addWidget(map);
    backend.Resize(width(), height());
    WaitUntilReady(backend);
}

void GoogleMapsView::WaitUntilReady(MapBackend& backend)
{
    // The question comes before the wait, so a map that is ready at once costs no delay. One that
    // never answers fails after five waits of 500 ms, 2.5 seconds in all, during which the default
    // wait blocks the calling thread.
    for (int polls = 0; polls < ReadyPolls; ++polls) {
        if (backend.IsReady())
            return;
        readyWait_(ReadyPollInterval);
    }
    LogAndFail("Google Earth was not initialized");
}

void GoogleMapsView::FailStart(MapBackend& backend, const char* errorText)
{
    Tracer::PrintError("Initialize failed");
    // The empty text stands for an exception that is not a std::exception and so has no message.
    Tracer::PrintError("%s", *errorText ? errorText : "Unknown exception");
    ShowError(tr("View.Error.GoogleEarthUnknownError"));
    CloseBackend(backend);
}

void GoogleMapsView::ShowError(const QString& text)
{
    errorLabel_->setText(text);
    errorLabel_->show();
}
