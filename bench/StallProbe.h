#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// Measures how long the GUI thread stops delivering events: a 5 ms timer on the thread that makes the probe,
// which keeps the longest gap between its ticks. Ticking starts at once.
class StallProbe : public QObject {
public:
    static constexpr int TickMs = 5;

    explicit StallProbe(QObject* parent = nullptr);

    // The longest gap between two ticks so far, the gap running now included.
    std::chrono::milliseconds LongestStall() const;
    // How many ticks have come; a test waits for one after a block.
    int Ticks() const { return ticks_; }
    // Forgets the stalls so far, for a measurement that starts now.
    void Reset();

private:
    void Tick();

    QTimer timer_;
    QElapsedTimer sinceTick_;
    qint64 longestMs_ = 0;
    int ticks_ = 0;
};

// The line that ends every gui-bench mode: "RESULT <mode> ratio=<longest stall / 50 ms>" and the mode's further
// " key=value" fields.
std::string StallResultLine(const char* mode, std::chrono::milliseconds longestStall,
    const std::vector<std::pair<std::string, std::string>>& fields = {});
