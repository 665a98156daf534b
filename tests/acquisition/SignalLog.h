#pragma once

#include "acquisition/AcquisitionManager.h"

#include <QObject>

#include <string>
#include <vector>

// The manager's progress signals as lines, in the order they arrived on the test's thread.
class SignalLog {
public:
    explicit SignalLog(Acquisition::AcquisitionManager& manager);

    std::vector<std::string> lines;

private:
    QObject context_;
};
