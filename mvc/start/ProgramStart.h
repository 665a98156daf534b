#pragma once

#include "mainwindow/EditionTable.h"
#include "mainwindow/VelmoraKR.h"
#include "model/EngineSignals.h"
#include "mvc/start/EditionParameters.h"

#include <QString>

#include <chrono>
#include <functional>

namespace VKRNamespace {

// The loader library's initialisation: version sections, plug-ins folder (UTF-16) and service code.
using LoaderInitialization = std::function<int(
    unsigned major, unsigned minor, unsigned build, unsigned revision, const char16_t* pluginsFolder, int serviceCode)>;

// What the program start takes from outside; the executables keep every default.
struct StartSeams {
    // The main window makes its view and controller through this table.
    const EditionTable* editions = &ProgramEditions();
    // Runs once inside the event loop, after the window has been shown.
    std::function<void(VelmoraKR& window)> afterShown;
    std::function<bool()> isAlreadyRunning = &VelmoraKR::IsAlreadyRunning;
    std::function<bool()> isOtherToolRunning = &VelmoraKR::IsOtherToolRunning;
    // How long a "restart" start waits for the previous instance to let go of the single-instance lock.
    std::chrono::milliseconds restartTimeout { 30000 };
    // The application version, "major.minor.build.revision"; when empty, the executable's own.
    std::function<QString()> version;
    // When empty, the loader library beside the executable.
    LoaderInitialization initializeLoader;
    // How long the close after a termination signal may take before the process ends anyway (a seal puts it off).
    std::chrono::milliseconds closeDeadline = Model::TerminationCloseDeadline;
};

// The program: the application object, the restart wait, the translation, the single-instance checks, the log
// (not touched by a start that another instance refuses), the removal of the links that no running process holds,
// the crash question, the main window with the edition's view and controller, the loader library, the splash screen,
// the style sheet, the case named on the command line, the window shown, the edition's update question and the event
// loop. Returns 0 on every path that returns; a missing translation or style sheet throws std::runtime_error, which
// nothing is meant to catch.
int StartProgram(int& argc, char** argv, const EditionParameters& parameters, const StartSeams& seams = StartSeams());

} // namespace VKRNamespace
