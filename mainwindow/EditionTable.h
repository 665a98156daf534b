#pragma once

#include "mainwindow/ControllerHandle.h"

#include <array>
#include <functional>
#include <memory>

class VelmoraKR;
namespace ModelViewController {
class IView;
}
namespace Ui {
class VelmoraKRClass;
}

// How the main window makes one edition's view and then its controller. Either may throw; the window reports
// that once and lives on without a controller.
struct EditionEntry {
    using ViewMaker = std::function<std::shared_ptr<ModelViewController::IView>(Ui::VelmoraKRClass*, VelmoraKR*)>;
    using ControllerMaker = std::function<ControllerHandle(Ui::VelmoraKRClass*, VelmoraKR*, ModelViewController::IView*)>;

    // (form, window): the view, with its edition's cases-folder mode fixed by the entry.
    ViewMaker makeView;
    // (form, window, view): the controller, wired to the view just made.
    ControllerMaker makeController;
};

// Indexed by edition code: 0 base, 1 QFP, 2 KRBOX, 3 TK. An entry without makers builds nothing.
using EditionTable = std::array<EditionEntry, 4>;

// The program's entries.
const EditionTable& ProgramEditions();
