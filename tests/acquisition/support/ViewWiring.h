#pragma once

namespace Acquisition {
class AcquisitionManager;
}
namespace ModelViewController {
class IView;
}

// Wires the manager's questions to the view as the controller wires the edition's view: each question
// blocks the plug-in's worker until the view, on its own thread, has answered.
void ConnectView(Acquisition::AcquisitionManager& manager, ModelViewController::IView& view);
