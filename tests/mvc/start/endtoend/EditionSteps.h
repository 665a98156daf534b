#pragma once

#include "tests/mvc/start/endtoend/EndToEndRun.h"

class QWidget;

// Steps that the editions' runs take alike.
namespace EditionSteps {

// How long a step waits for what the program does on its own: generous, for a sanitizer build on a busy machine.
constexpr int ProgramWaitMs = 60000;

// The window shows the welcome page with the edition's start buttons (a page of the form's stackedWidget).
EndToEndRun::StepBody WelcomePage(int startButtonsPage);
// Clicks the first icon of the device list, as the examiner picks the device on the device page.
void PickFirstDevice(QWidget& window);
// Closes the window with no case open, so without a question; the window goes.
EndToEndRun::StepBody CloseWithoutQuestion();

} // namespace EditionSteps
