#pragma once

#include "tests/acquisition/support/StandinCaseFixture.h"

#include <QByteArray>
#include <QString>

// A test over a case that a stand-in plug-in wrote from a scenario: the case is acquired once per process
// and scenario, and each test gets a fresh copy of it.
class ScenarioCaseFixture : public StandinCaseFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The path of a closed copy of the case that the SIM-card reader's plug-in (3) writes from the scenario.
    QString ScenarioCaseCopy(const QByteArray& scenario, const QString& copyName = QStringLiteral("scenario-copy.kr"));
};
