#pragma once

#include "plugins/scenario/Categories.h"
#include "plugins/scenario/IScenarioHost.h"
#include "plugins/scenario/Scenario.h"

namespace Scenario {

// Plays step lists against a host, in order. A failure step, a wrong last answer, a cancelled question
// or the host's own exception ends the list by throwing; folders opened so far are closed on the way out.
// Grids and binaries without a node type of their own take the one of the category that the content type of
// their feature names (Categories.h); steps outside a feature play with content type 0, which names none.
// A recovered file is written inside a folder of its own name, the name the program captions it by.
class ScenarioRunner {
public:
    explicit ScenarioRunner(IScenarioHost& host, int32_t contentType = 0);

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
    void WriteBinary(const std::u16string& name, const Properties& properties, const NodeType& nodeType, const Content& content);

    IScenarioHost& host_;
    CategoryNodeTypes categoryTypes_;
};

} // namespace Scenario
