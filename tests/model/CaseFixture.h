#pragma once

#include "model/DatabaseModel.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <string>
#include <vector>

// A test with its own folder for case files and its own log.
class CaseFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString CasePath(const QString& name = QStringLiteral("case.kr")) const { return folder_.File(name); }
    // A case created and opened with this system's product identifier.
    std::unique_ptr<Model::DatabaseModel> CreateOpenCase(const QString& path);
    // The same as a copy of the empty case made once per build, for tests that need a case, not its creation.
    std::unique_ptr<Model::DatabaseModel> OpenEmptyCase(const QString& path);
    std::vector<std::string> LogLines() const;
    bool LogHas(const std::string& text) const;

    TempFolder folder_;
    std::string logName_;
};

// The folder of the stand-in loader library that the case tests use.
QString StandInLoaderFolder();
// Runs a statement with positional values on the calling thread's connection; throws on failure.
QSqlQuery Execute(Model::DatabaseModel& database, const QString& statement, const QVariantList& values = {});
// The first value of the first row of a statement.
QVariant Scalar(Model::DatabaseModel& database, const QString& statement, const QVariantList& values = {});
// The engine's read-only flag of a case file that no connection holds (1 or 0), -1 when it cannot be attached.
int ReadOnlyFlag(const QString& caseFile);
// The NEWID of an EXECUTE PROCEDURE statement.
int NewId(Model::DatabaseModel& database, const QString& statement, const QVariantList& values = {});
