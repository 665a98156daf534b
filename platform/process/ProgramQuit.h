#pragma once

namespace Platform {

// The program's one quit: every way the program ends (the window's accepted close, a termination signal, a failed
// start) asks it here. Qt's quit ends every event loop of the GUI thread, a question's included, and such a box
// answers with no button: a flow that was waiting on it must then start no new work, and no dialog runs any more
// (RunModal answers as a box that the quit ended). Once asked, the quit stays asked until the process ends.

// Asks the GUI thread's event loops to end; from any thread. Only the first call asks the loops.
void AskProgramQuit();
// Whether the quit has been asked.
bool ProgramQuitAsked();

} // namespace Platform
