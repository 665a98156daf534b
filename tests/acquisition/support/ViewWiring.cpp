/*
 * Connects the manager's questions to the view's slots in two ways. Five of them hold the emitting
 * thread until the slot has returned; the options dialog uses Qt's automatic connection, which
 * calls the slot directly when the signal is emitted on the view's thread.
 */
#include "tests/acquisition/support/ViewWiring.h"

#include "acquisition/AcquisitionManager.h"
#include "mvc/IView.h"

void ConnectView(Acquisition::AcquisitionManager& manager, ModelViewController::IView& view)
{
    using Manager = Acquisition::AcquisitionManager;
    using View = ModelViewController::IView;
    // These signals must be emitted on a thread other than the view's, whose event loop must be
    // running; otherwise the emit never returns.
    const auto blocking = Qt::BlockingQueuedConnection;
    QObject::connect(&manager, &Manager::signalRequestPin, &view, &View::slotRequestPin, blocking);
    QObject::connect(&manager, &Manager::signalRequestPuk, &view, &View::slotRequestPuk, blocking);
    QObject::connect(&manager, &Manager::signalRequestPassword, &view, &View::slotRequestPassword, blocking);
    QObject::connect(&manager, &Manager::signalShowMessageWithWait, &view, &View::slotShowMessageWithWait, blocking);
    QObject::connect(&manager, &Manager::signalCheckFreeSpace, &view, &View::slotCheckFreeSpace, blocking);
    // The manager asks these on its own thread, where the worker already waits for it.
    QObject::connect(&manager, &Manager::signalShowPreAcquisitionOptions, &view, &View::slotShowPreAcquisitionOptionsDialog);
}
