#pragma once

#include "plugins/scenario/IScenarioHost.h"

#include <deque>
#include <string>
#include <vector>

// A host that writes one line per call and answers the questions from queues; a question with no queued
// answer is cancelled. CheckAbort throws once abortAfterChecks checks have passed.
class RecordingHost : public Scenario::IScenarioHost {
public:
    struct PukAnswer {
        std::u16string pin;
        std::u16string puk;
    };

    std::vector<std::string> calls;
    std::deque<std::u16string> pins;
    std::deque<PukAnswer> puks;
    std::deque<std::u16string> passwords;
    int abortAfterChecks = -1;
    int checks = 0;
    bool enoughSpace = true;

    void OpenFolder(
        const std::u16string& name, const Scenario::Properties& properties, const Scenario::NodeType& nodeType) override;
    void CloseFolder() noexcept override;
    void WriteGrid(const Scenario::GridStep& grid, const Scenario::NodeType& nodeType) override;
    void WriteBinary(const std::u16string& name, const Scenario::Properties& properties, const Scenario::NodeType& nodeType,
        Scenario::IContentSource& content) override;
    void WriteDeviceProperties(const std::u16string& deviceName, const Scenario::Properties& properties) override;
    void Progress(int32_t value, const std::u16string& text, const std::u16string& topic, const std::u16string& details) override;
    void TotalProgress(int32_t value) override;
    void EnableCancel(bool enabled) override;
    bool RequestPin(int32_t triesLeft, std::u16string& pin) override;
    bool RequestPuk(int32_t triesLeft, std::u16string& pin, std::u16string& puk) override;
    bool RequestPassword(const std::u16string& info, uint32_t length, std::u16string& password) override;
    void ShowMessage(const std::u16string& caption, const std::u16string& text, bool wait) override;
    void CheckFreeSpace(int64_t bytes) override;
    void CheckAbort() override;
};

std::string Narrow(const std::u16string& text);
// The SHA-256 of what a reader yields, read in pieces of the given size.
std::string Sha256Of(Scenario::IContentSource& content, size_t pieceSize);
