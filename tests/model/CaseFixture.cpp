/*
 * Gives the case tests their surroundings and short ways to reach a case database. Before each
 * test the locale, the loader library's folder and a log of its own are set up, and the log is
 * removed afterwards. Cases are made by creating one or by copying the empty case, and statements
 * then run through one helper that the value-reading helpers build on. The log can be searched
 * while the test is still running.
 */
#include "tests/model/CaseFixture.h"

#include "model/FireBirdDatabase.h"
#include "platform/tracing/Tracer.h"
#include "platform/utils/Utf8Locale.h"
#include "pluginmanager/LoaderWrapper.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/LogReader.h"

#include <QSqlQuery>

#include <clocale>
#include <cstdio>
#include <iostream>

void CaseFixture::SetUp()
{
    // The engine converts file names by the process locale, which the program's application object
    // takes from the environment; the test main makes no such object.
    setlocale(LC_ALL, "");
    // As the program does after that.
    Platform::UseUtf8Codeset();
    Loader::Instance()->SetLibraryFolder(StandInLoaderFolder());
    // Kept without the extension: reading and removing the log both append ".log" to this name.
    logName_ = UniqueName("ModelTest");
    Tracer::Initialize(logName_.c_str(), 5, Tracer::TextLog);
}

void CaseFixture::TearDown()
{
    // The log tells what the case database saw; a failed test shows it.
    if (HasFailure())
        for (const auto& line : LogLines())
            std::cerr << line << '\n';
    // The log is removed only after the tracer has let go of it, and a failed test's lines must be
    // printed before either step.
    Tracer::Uninitialize(Tracer::TextLog);
    std::remove(Tracer::GetLogFilePath(logName_ + ".log").c_str());
}

QString StandInLoaderFolder()
{
    return QStringLiteral(VKR_COMPLETE_LOADER_FOLDER);
}

std::unique_ptr<Model::DatabaseModel> CaseFixture::CreateOpenCase(const QString& path)
{
    // The expectations don't stop the test, so after a failed Create or Open the caller still gets
    // a non-null model, only without an open case.
    auto database = std::make_unique<Model::DatabaseModel>(nullptr);
    EXPECT_TRUE(database->Create(path, 9));
    EXPECT_TRUE(database->Open(path, 9));
    return database;
}

std::unique_ptr<Model::DatabaseModel> CaseFixture::OpenEmptyCase(const QString& path)
{
    EXPECT_TRUE(CopyEmptyCase(path)) << path.toStdString();
    auto database = std::make_unique<Model::DatabaseModel>(nullptr);
    EXPECT_TRUE(database->Open(path, 9));
    return database;
}

std::vector<std::string> CaseFixture::LogLines() const
{
    std::vector<std::string> lines;
    for (const auto& line : SplitLines(ReadDescrambledLog(Tracer::GetLogFilePath(logName_ + ".log"))))
        lines.push_back(WithoutElapsedTime(line));
    return lines;
}

bool CaseFixture::LogHas(const std::string& text) const
{
    // The log file is read anew on each call, so lines written since the last one count. A text
    // that spans two lines is not found.
    for (const auto& line : LogLines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

QSqlQuery Execute(Model::DatabaseModel& database, const QString& statement, const QVariantList& values)
{
    QSqlQuery query = database.GetQuery();
    if (!query.prepare(statement))
        Model::DatabaseModel::ReportQueryError(query, "test");
    // Values are bound in list order, the first to the first placeholder.
    for (const auto& value : values)
        query.addBindValue(value);
    if (!query.exec())
        Model::DatabaseModel::ReportQueryError(query, "test");
    return query;
}

QVariant Scalar(Model::DatabaseModel& database, const QString& statement, const QVariantList& values)
{
    QSqlQuery query = Execute(database, statement, values);
    // No row gives an invalid QVariant, which toInt() in NewId turns into 0.
    return query.next() ? query.value(0) : QVariant();
}

int NewId(Model::DatabaseModel& database, const QString& statement, const QVariantList& values)
{
    return Scalar(database, statement, values).toInt();
}

int ReadOnlyFlag(const QString& caseFile)
{
    Model::FireBirdDatabase raw;
    if (!raw.Open(caseFile, QStringLiteral("SYSDBA"), QString()))
        return -1;
    int flag = -1;
    {
        QSqlQuery query = raw.GetQuery();
        if (query.exec(QStringLiteral("SELECT MON$READ_ONLY FROM MON$DATABASE")) && query.next())
            flag = query.value(0).toInt();
    }
    raw.Close();
    return flag;
}
