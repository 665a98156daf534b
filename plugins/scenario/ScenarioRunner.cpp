/*
 * Turns scenario steps into host calls: Run visits each step, overload resolution picks its Play,
 * and a folder step calls Run again for its own list. Wrong answers and failure steps end in
 * Throw, which turns a Failure into a C++ exception. A runner holds only the host reference and
 * the node types chosen at construction, so open folders and written content live in the host.
 */
#include "plugins/scenario/ScenarioRunner.h"

#include "pluginmanager/contract/ContentCategories.h"
#include "pluginmanager/contract/Exception.h"
#include "plugins/scenario/ContentReader.h"
#include "plugins/scenario/FileContent.h"
#include "plugins/scenario/GeneratedRows.h"

#include <QThread>

#include <optional>
#include <stdexcept>

namespace Scenario {

namespace {

    // How often a delay looks at the abort request.
    constexpr int32_t DelaySliceMilliseconds = 10;

    // Matches an answer against its expectation; no expectation takes any answer.
    bool Matches(const std::optional<std::u16string>& expected, const std::u16string& answer)
    {
        return !expected || *expected == answer;
    }

} // namespace

IScenarioHost::~IScenarioHost() = default;

ScenarioRunner::ScenarioRunner(IScenarioHost& host, int32_t contentType)
    : host_(host)
    , categoryTypes_(CategoryNodeTypesOf(contentType))
{
}

void ScenarioRunner::Run(const Steps& steps)
{
    for (const Step& step : steps)
        std::visit([this](const auto& action) { Play(action); }, step.action);
}

void ScenarioRunner::Throw(const Failure& failure)
{
    // ContractException leaves the switch for the throw below it, so that no path returns from a
    // [[noreturn]] function.
    switch (failure.kind) {
    case Failure::Kind::BrokenConnection:
        throw PluginManager::BrokenConnect();
    case Failure::Kind::Abort:
        throw PluginManager::AbortException();
    case Failure::Kind::IoError:
        throw PluginManager::IOException(failure.text);
    case Failure::Kind::RuntimeError:
        throw std::runtime_error(failure.text);
    case Failure::Kind::Foreign:
        // Neither a contract exception nor a standard one: the host's last-resort handler must take it.
        throw failure.code;
    case Failure::Kind::ContractException:
        break;
    }
    throw PluginManager::Exception(failure.code, failure.error, failure.action, failure.advice);
}

void ScenarioRunner::Play(const FolderStep& step)
{
    // The scope has to outlive Run, so that nested steps land in this folder and it closes after
    // them, on a throw too.
    FolderScope folder(host_, step.name, step.properties, step.nodeType);
    Run(step.steps);
}

void ScenarioRunner::Play(const GridStep& step)
{
    host_.WriteGrid(step, step.nodeType ? step.nodeType : categoryTypes_.grid);
}

void ScenarioRunner::Play(const BinaryStep& step)
{
    const NodeType nodeType = step.nodeType ? step.nodeType : categoryTypes_.binary;
    if (!step.count) {
        WriteBinary(step.name, step.properties, nodeType, step.content);
        return;
    }
    // Copied because the step is const and the seed changes per file: count 3 with seed 7 writes
    // numbers 1, 2, 3 with seeds 7, 8, 9. A count of 0 writes nothing.
    Content content = step.content;
    for (int64_t number = 1; number <= *step.count; ++number) {
        WriteBinary(Numbered(step.name, number), step.properties, nodeType, content);
        ++content.seed;
    }
}

void ScenarioRunner::WriteBinary(
    const std::u16string& name, const Properties& properties, const NodeType& nodeType, const Content& content)
{
    // Declared outside the if so that the folder stays open until the binary is written. It gets
    // no properties, since those go to the binary.
    std::optional<FolderScope> ownFolder;
    if (nodeType == PluginManager::NodeTypeRecoveredFile)
        ownFolder.emplace(host_, name, Properties());
    if (content.kind == Content::Kind::File) {
        FileContent file(content.path);
        host_.WriteBinary(name, properties, nodeType, file);
        return;
    }
    ContentReader reader(content);
    host_.WriteBinary(name, properties, nodeType, reader);
}

void ScenarioRunner::Play(const ProgressStep& step)
{
    host_.Progress(step.value, step.text, step.topic, step.details);
}

void ScenarioRunner::Play(const TotalProgressStep& step)
{
    host_.TotalProgress(step.value);
}

void ScenarioRunner::Play(const EnableCancelStep& step)
{
    host_.EnableCancel(step.enabled);
}

void ScenarioRunner::Play(const PinStep& step)
{
    // With tries 3 the host is asked with 3, 2 and 1, and a third wrong answer leads to onWrong;
    // with 0 nothing is asked and onWrong is thrown at once. A cancelled question aborts, whatever
    // tries are left.
    for (int32_t triesLeft = step.tries; triesLeft > 0; --triesLeft) {
        std::u16string pin;
        if (!host_.RequestPin(triesLeft, pin))
            throw PluginManager::AbortException();
        if (Matches(step.expectedPin, pin))
            return;
    }
    Throw(step.onWrong);
}

void ScenarioRunner::Play(const PukStep& step)
{
    for (int32_t triesLeft = step.tries; triesLeft > 0; --triesLeft) {
        std::u16string pin;
        std::u16string puk;
        if (!host_.RequestPuk(triesLeft, pin, puk))
            throw PluginManager::AbortException();
        // A right PUK with an unexpected PIN costs a try as well.
        if (Matches(step.expectedPuk, puk) && Matches(step.expectedPin, pin))
            return;
    }
    Throw(step.onWrong);
}

void ScenarioRunner::Play(const PasswordStep& step)
{
    std::u16string password;
    if (!host_.RequestPassword(step.info, step.length, password))
        throw PluginManager::AbortException();
    // There is no second try: the first wrong answer throws.
    if (!Matches(step.expectedPassword, password))
        Throw(step.onWrong);
}

void ScenarioRunner::Play(const MessageStep& step)
{
    host_.ShowMessage(step.caption, step.text, step.wait);
}

void ScenarioRunner::Play(const FreeSpaceStep& step)
{
    host_.CheckFreeSpace(step.bytes);
}

void ScenarioRunner::Play(const DelayStep& step)
{
    // Sleeping in slices lets an abort cut a long delay short: 25 ms becomes 10, 10 and 5, with a
    // check before each and one after the last. Zero milliseconds still checks once.
    for (int32_t waited = 0; waited < step.milliseconds; waited += DelaySliceMilliseconds) {
        host_.CheckAbort();
        QThread::msleep(static_cast<unsigned long>(std::min(DelaySliceMilliseconds, step.milliseconds - waited)));
    }
    host_.CheckAbort();
}

void ScenarioRunner::Play(const AbortPointStep&)
{
    host_.CheckAbort();
}

void ScenarioRunner::Play(const FailStep& step)
{
    Throw(step.failure);
}

} // namespace Scenario
