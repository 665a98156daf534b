#pragma once

#include "tests/mvc/start/endtoend/EndToEndRun.h"
#include "widgets/ModalSeam.h"

#include <QString>

class CaseScenario;
class QWidget;

// Steps and answers that the editions' runs take alike.
namespace EditionSteps {

// How long a step waits for what the program does on its own: generous, for a sanitizer build on a busy machine.
constexpr int ProgramWaitMs = 60000;

// Content kinds: the evidence tree's button ids.
constexpr int ContactsKind = 1;
constexpr int MessagesKind = 2;
constexpr int PicturesKind = 16;
constexpr int MultimediaKind = 32;
constexpr int RecoveredKind = 128;
constexpr int TrackingHistoryKind = 512;

// The window shows the welcome page with the edition's start buttons (a page of the form's stackedWidget).
EndToEndRun::StepBody WelcomePage(int startButtonsPage);
// The scenario's device, placed in the application folder's devices/ (its track in trackPath), appears in the
// device list.
EndToEndRun::StepBody DeviceAppears(const CaseScenario& scenario, const QString& trackPath);
// The welcome page's start button (its object name) clicked: the device list shows.
EndToEndRun::StepBody StartAcquisition(const char* startButton);
// The list's first device picked: the feature page shows.
EndToEndRun::StepBody DevicePicked();
// "Acquire all data" clicked with the scenario's password answered (counted and pictured as AnswerPassword does):
// the acquisition completes.
EndToEndRun::StepBody AllDataAcquired(const CaseScenario& scenario, int& passwordAsked, StepScreenshots& pictures);
// Waits until the acquisition panel says the acquisition has completed; whether it did in time.
bool AcquisitionCompletes(QWidget& window);
// The evidence tree offers exactly the scenario's categories, and each shows the scenario's content by name: the
// grids with their rows, the first page of pictures, the video, the recovered item and the track's placemarks.
EndToEndRun::StepBody CategoriesShowTheirContent(const CaseScenario& scenario);
// Closes the window with a new case open: the question whether to save it gets the button, and the window goes.
EndToEndRun::StepBody CloseAnsweringSaveQuestion(int button, int& asked, StepScreenshots& pictures);

// The answer of the device's password dialog, the password typed in. Answers and dialogs are counted in asked and
// pictured on the way; a dialog other than the one expected fails the test.
ModalHandler AnswerPassword(const QString& password, int& asked, StepScreenshots& pictures);

} // namespace EditionSteps
