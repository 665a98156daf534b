// A translation or style sheet that the build did not embed ends the program with its error, which nothing catches;
// only the style sheet's, raised once the crash question is installed, reaches the question.
#include "tests/mvc/start/StartRun.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <exception>
#include <unistd.h>

namespace {

constexpr int CrashQuestionExitCode = 3;

// Stands in for the edition's crash question: names the exception that ended the program and leaves at once.
int RecordingExceptionFilter(const VKRNamespace::ExceptionPointers*)
{
    const char* what = "no exception";
    try {
        if (const std::exception_ptr current = std::current_exception())
            std::rethrow_exception(current);
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "unknown exception";
    }
    std::fprintf(stderr, "crash question: %s\n", what);
    std::fflush(stderr);
    ::_exit(CrashQuestionExitCode);
}

class MissingResourceTest : public ::testing::Test {
protected:
    // As in the program's main, nothing catches what the start throws: it reaches std::terminate.
    void RunUncaught() noexcept { run_.RunHere(); }

    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        run_.parameters.exceptionFilter = &RecordingExceptionFilter;
        // The child runs the test binary again and dies without removing its temporary folders: they go in
        // this test's, removed with it.
        hadTemporaryFolder_ = qEnvironmentVariableIsSet("TMPDIR");
        previousTemporaryFolder_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(childTemporaryFiles_.Path()));
    }

    void TearDown() override
    {
        if (hadTemporaryFolder_)
            qputenv("TMPDIR", previousTemporaryFolder_);
        else
            qunsetenv("TMPDIR");
    }

    StartRun run_;
    TempFolder childTemporaryFiles_;
    bool hadTemporaryFolder_ = false;
    QByteArray previousTemporaryFolder_;
};

TEST_F(MissingResourceTest, MissingTranslationEndsTheProgramBeforeTheCrashQuestionExists)
{
    run_.parameters.edition.translationFile = "Missing_EN.qm";
    EXPECT_EXIT(RunUncaught(), ::testing::KilledBySignal(SIGABRT), "Translator was not found!");
}

TEST_F(MissingResourceTest, MissingStyleSheetReachesTheCrashQuestion)
{
    run_.parameters.edition.folderWord = "Missing";
    EXPECT_EXIT(RunUncaught(), ::testing::ExitedWithCode(CrashQuestionExitCode), "crash question: Stylesheet was not found!");
}

} // namespace
