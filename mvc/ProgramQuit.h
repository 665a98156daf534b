#pragma once

namespace ModelViewController {

// The program's quit that a termination signal asks. Qt's quit ends every event loop of the GUI thread, a question's
// included, and such a box answers with no button: a flow that was waiting on it must then start no new work, and
// no dialog runs any more (RunModal answers as a box that the quit ended). Once asked, the quit stays asked until
// the process ends.

// Asks the GUI thread's event loops to end; from any thread.
void AskProgramQuit();
// Whether the quit has been asked.
bool ProgramQuitAsked();

} // namespace ModelViewController
