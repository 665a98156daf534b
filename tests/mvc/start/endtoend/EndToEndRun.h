#pragma once

#include "tests/autodetect/Fakes.h"
#include "tests/mvc/start/endtoend/StallPhases.h"
#include "tests/mvc/start/endtoend/StepScreenshots.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class VelmoraKR;

// One run of the whole program in this process, in the test program's application folder (vkr_add_app_folder_test):
// the program's own start with an edition's parameters, driven from inside its event loop by a sequence of named
// steps once the window is shown. Before the start it gives the process a private HOME and XDG folders, installs the
// Marble map backend as the executables do and assembles the device manager from fakes of the machine's sources
// and the simulated devices of the folder's devices/. Every dialog goes through the modal seam: one that no step
// answers fails the run, as does one of Qt's own loops left open, instead of hanging it.
//
// One run per process: the application object, the instance locks, the log and the loader live for the whole
// process. The edition code is 0 base, 1 QFP, 2 KRBOX, 3 TK.
class EndToEndRun {
public:
    using StepBody = std::function<void(VelmoraKR& window)>;

    explicit EndToEndRun(int editionCode);

    // Steps run in the order added, each under its name ("01-welcome", ...), and each leaves a screenshot of the
    // screen after it. A step with a stall phase ("acquisition") prints the GUI thread's longest stall during it as
    // "RESULT e2e-<phase> ...". A step that fails fatally ends the run: the steps after it are skipped and the
    // program is told to quit.
    void AddStep(const std::string& name, StepBody body, std::string stallPhase = {});

    // Starts the program and returns the start's result once its event loop has ended: the last step closes the
    // window as the examiner would, or the run quits after a failed step.
    int Run();

    // The steps run so far, passed or not.
    const std::vector<std::string>& StepsRun() const { return stepsRun_; }
    // The run's pictures, for a step that also wants one of a dialog it answers.
    StepScreenshots& Screenshots() { return screenshots_; }

private:
    struct Step {
        std::string name;
        StepBody body;
        std::string stallPhase;
    };

    void RunSteps(VelmoraKR& window);
    // Every step runs through here. Whether the run goes on.
    bool RunStep(const Step& step, VelmoraKR& window);
    void Quit();

    int editionCode_;
    std::vector<Step> steps_;
    std::vector<std::string> stepsRun_;
    Journal watcherJournal_;
    StepScreenshots screenshots_;
    // From the window's showing on: the probe needs the application object.
    std::optional<StallPhases> stallPhases_;
};
