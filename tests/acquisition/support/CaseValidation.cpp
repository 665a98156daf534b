/*
 * Runs the case validator once over a database and returns the names of the signals it emitted, in
 * the order they came.
 */
#include "tests/acquisition/support/CaseValidation.h"

#include "model/validate/CaseValidator.h"
#include "pluginmanager/LoaderWrapper.h"

#include <gtest/gtest.h>

#include <QMutex>

QStringList ValidateCase(Model::DatabaseModel& database)
{
    // The lambdas below are connected without a receiver object, so they run on whichever thread
    // emits; the lock keeps the list whole. Declared before the validator, both outlive it.
    QMutex lock;
    QStringList outcomes;
    const auto note = [&](const char* outcome) {
        QMutexLocker locker(&lock);
        outcomes.append(QString::fromLatin1(outcome));
    };
    using Validator::CaseValidator;
    CaseValidator validator(nullptr, Loader::Instance());
    EXPECT_TRUE(validator.SetModel(&database));
    QObject::connect(&validator, &CaseValidator::signalGoodHash, [&] { note("good"); });
    QObject::connect(&validator, &CaseValidator::signalBadHash, [&] { note("bad"); });
    QObject::connect(&validator, &CaseValidator::signalCaseCorrupted, [&] { note("corrupted"); });
    QObject::connect(&validator, &CaseValidator::signalCloseCaseWithoutSave, [&] { note("close"); });
    validator.start();
    validator.WaitForEnd();
    return outcomes;
}
