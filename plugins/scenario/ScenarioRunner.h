#pragma once

#include "plugins/scenario/IScenarioHost.h"
#include "plugins/scenario/Scenario.h"

namespace Scenario {

// Plays step lists against a host, in order. A failure step, a wrong last answer, a cancelled question
// or the host's own exception ends the list by throwing; folders opened so far are closed on the way out.
class ScenarioRunner {
public:
    explicit ScenarioRunner(IScenarioHost& host);

    void Run(const Steps& steps);

    // Throws what the failure describes.
    [[noreturn]] static void Throw(const Failure& failure);

private:
    void Play(const FolderStep& step);
    void Play(const GridStep& step);
    void Play(const BinaryStep& step);
    void Play(const ProgressStep& step);
    void Play(const TotalProgressStep& step);
    void Play(const EnableCancelStep& step);
    void Play(const PinStep& step);
    void Play(const PukStep& step);
    void Play(const PasswordStep& step);
    void Play(const MessageStep& step);
    void Play(const FreeSpaceStep& step);
    void Play(const DelayStep& step);
    void Play(const AbortPointStep& step);
    void Play(const FailStep& step);

    IScenarioHost& host_;
};

} // namespace Scenario
