#include "mvc/SearchManager.h"
#include "model/DatabaseModel.h"
#include "tests/mvc/support/ScenarioCaseFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const int NeedleRows = 60;
const int WaitMs = 60000;
// Work that takes a moment, with room for a busy machine.
const int PromptMs = 1000;

// One grid of notes: a cell with a and b and a run of blanks, a cell with letters beyond ASCII, and a
// needle in every further row, so that a search for it delivers many hits one by one.
QByteArray NotesScenario()
{
    QByteArray rows = R"(["ab   x"], ["Ærø"])";
    for (int row = 1; row <= NeedleRows; ++row)
        rows += QStringLiteral(R"(, ["needle %1"])").arg(row).toUtf8();
    return R"({ "pluginId": 3, "deviceName": "Notes SIM", "features": [ { "name": "Phonebook", "contentType": 1, "steps": [
        { "step": "grid", "name": "Notes", "columns": [ { "name": "Text", "type": "text" } ], "rows": [ )"
        + rows + " ] } ] } ] }";
}

class SearchManagerTest : public ScenarioCaseFixture {
protected:
    void SetUp() override
    {
        ScenarioCaseFixture::SetUp();
        search_ = std::make_unique<Model::DatabaseModel>(nullptr);
        ASSERT_TRUE(search_->Open(ScenarioCaseCopy(NotesScenario()), 9));
        manager_ = std::make_unique<SearchManager>();
        manager_->SetModel(search_.get());
        QObject::connect(
            manager_.get(), &SearchManager::signalItemFound, [this](const Model::SearchResult& hit) { terms_.append(hit.term); });
        finished_ = std::make_unique<QSignalSpy>(manager_.get(), &SearchManager::signalFinished);
        aborted_ = std::make_unique<QSignalSpy>(manager_.get(), &SearchManager::signalAborted);
    }

    void TearDown() override
    {
        manager_.reset();
        search_.reset();
        ScenarioCaseFixture::TearDown();
    }

    void StartWord(const QString& word)
    {
        manager_->SetSearchMode(0);
        manager_->SetSearchText(word);
        ASSERT_EQ(manager_->Start(), SearchManager::StartOutcome::Started);
    }

    // A word-list file with these bytes.
    QString WordList(const QByteArray& bytes)
    {
        const QString path = folder_.File(QStringLiteral("words.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    void WaitForFinished(int count)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished_->count() >= count; }, WaitMs));
        // Nothing further is on its way once the thread has finished.
        QCoreApplication::processEvents();
        EXPECT_EQ(finished_->count(), count);
        EXPECT_EQ(aborted_->count(), 0);
    }

    std::unique_ptr<Model::DatabaseModel> search_;
    std::unique_ptr<SearchManager> manager_;
    QStringList terms_;
    std::unique_ptr<QSignalSpy> finished_;
    std::unique_ptr<QSignalSpy> aborted_;
};

TEST_F(SearchManagerTest, AWordListIsSearchedLineByLineTrimmedSortedAndWithoutEmptyLines)
{
    const struct {
        const char* name;
        QByteArray lines;
        QStringList terms;
    } lists[] = {
        // "ab   x" holds both letters and a run of blanks: an untrimmed blank line or " b " would show.
        { "four lines", " b \n\na\n   \n", { "a", "b" } },
        { "CRLF lines without a last line end", " b \r\n\r\na\r\n   ", { "a", "b" } },
        { "UTF-8 text", "ærø\n", { "ærø" } },
    };
    int runs = 0;
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        terms_.clear();
        QSignalSpy progress(manager_.get(), &SearchManager::signalOnProgress);
        manager_->SetSearchMode(1);
        manager_->SetSearchText(WordList(list.lines));
        ASSERT_EQ(manager_->Start(), SearchManager::StartOutcome::Started);
        WaitForFinished(++runs);
        EXPECT_EQ(terms_, list.terms);
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_EQ(progress.first().at(0).toInt(), 0);
    }
}

// A word list of a million and a half words is read in a moment, but making its terms takes seconds: that happens on
// the search's own thread, never in the caller's (the window's) Start, and a stop ends it too.
TEST_F(SearchManagerTest, AHugeWordListIsMadeIntoTermsOffTheCallersThread)
{
    QByteArray words;
    for (int word = 0; word < 1500000; ++word)
        words += 'w' + QByteArray::number(word) + '\n';
    manager_->SetSearchMode(1);
    manager_->SetSearchText(WordList(words));
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(manager_->Start(), SearchManager::StartOutcome::Started);
    EXPECT_LT(took.elapsed(), PromptMs) << "the start made the terms itself";
    took.restart();
    manager_->Stop();
    // The reading of the lines heeds the stop; only a sort already begun runs to its end.
    EXPECT_LT(took.elapsed(), 3 * PromptMs) << "the stop waited for the terms";
    WaitForFinished(1);
}

TEST_F(SearchManagerTest, AWordListThatCannotBeOpenedStartsNothingUntilTheCallerEndsTheSearch)
{
    QSignalSpy found(manager_.get(), &SearchManager::signalItemFound);
    QSignalSpy progress(manager_.get(), &SearchManager::signalOnProgress);
    manager_->SetSearchMode(1);
    manager_->SetSearchText(folder_.File(QStringLiteral("deleted.txt")));
    EXPECT_EQ(manager_->Start(), SearchManager::StartOutcome::WordListUnreadable);
    EXPECT_TRUE(LogHas("Can not open file with Word List."));
    QCoreApplication::processEvents();
    EXPECT_EQ(finished_->count(), 0);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(progress.isEmpty());

    manager_->ReportAborted();
    EXPECT_EQ(finished_->count(), 0);
    EXPECT_EQ(aborted_->count(), 1);
    aborted_->clear();

    // No search was left running: the next start is not dropped, and it runs to its end.
    manager_->SetSearchText(WordList("needle 7\n"));
    EXPECT_EQ(manager_->Start(), SearchManager::StartOutcome::Started);
    WaitForFinished(1);
    EXPECT_EQ(terms_, QStringList { "needle 7" });
}

// Ends the process with a message naming the call should it not return in time: a regression that blocks (an open of
// a FIFO, an endless read) fails here instead of holding the suite until its timeout.
template <typename Call> auto WithinDeadline(const std::string& what, Call call)
{
    std::atomic_bool returned { false };
    std::thread watchdog([&returned, what] {
        QDeadlineTimer deadline(WaitMs);
        while (!returned && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!returned) {
            std::fprintf(stderr, "FAILED: %s did not return within %d ms\n", what.c_str(), WaitMs);
            std::_Exit(1);
        }
    });
    auto result = call();
    returned = true;
    watchdog.join();
    return result;
}

// Only a regular file is read as a word list, without waiting on what is not one, and at most up to the limit.
TEST_F(SearchManagerTest, AWordListThatIsNoRegularFileOrTooLargeIsRefusedWithoutWaiting)
{
    const QString fifo = folder_.File(QStringLiteral("words.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeros = folder_.File(QStringLiteral("zeros.txt"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeros));
    const QString large = folder_.File(QStringLiteral("large.txt"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(SearchManager::MaxWordListBytes + 1));
    file.close();
    const struct {
        const char* name;
        QString path;
        SearchManager::StartOutcome outcome;
        const char* logged;
    } lists[] = {
        { "a FIFO", fifo, SearchManager::StartOutcome::WordListUnreadable, "it is a FIFO" },
        { "a link to /dev/zero", zeros, SearchManager::StartOutcome::WordListUnreadable, "it is a device" },
        { "a folder", folder_.Path(), SearchManager::StartOutcome::WordListUnreadable, "it is a folder" },
        { "a file past the limit", large, SearchManager::StartOutcome::WordListTooLarge, "it is larger than 16777216 bytes" },
    };
    QSignalSpy found(manager_.get(), &SearchManager::signalItemFound);
    manager_->SetSearchMode(1);
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        manager_->SetSearchText(list.path);
        EXPECT_EQ(WithinDeadline(list.name, [this] { return manager_->Start(); }), list.outcome);
        EXPECT_TRUE(LogHas("The word list " + list.path.toStdString() + " is refused: " + list.logged)) << list.logged;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(finished_->count(), 0);
    EXPECT_TRUE(found.isEmpty());
}

TEST_F(SearchManagerTest, AStartWhileASearchRunsIsDropped)
{
    StartWord(QStringLiteral("needle"));
    // The search waits for this thread to take its first hit, so it still runs.
    manager_->SetSearchMode(1);
    manager_->SetSearchText(folder_.File(QStringLiteral("deleted.txt")));
    EXPECT_EQ(manager_->Start(), SearchManager::StartOutcome::Started);
    StartWord(QStringLiteral("ab"));

    WaitForFinished(1);
    EXPECT_FALSE(LogHas("Can not open file with Word List."));
    EXPECT_EQ(terms_, QVector<QString>(NeedleRows, QStringLiteral("needle")).toList());
}

TEST_F(SearchManagerTest, StoppingWithoutASearchReturnsAtOnce)
{
    manager_->Stop();
    StartWord(QStringLiteral("ab"));
    WaitForFinished(1);
    manager_->Stop();
    QCoreApplication::processEvents();
    EXPECT_EQ(finished_->count(), 1);
    EXPECT_EQ(terms_, QStringList { "ab" });
}

TEST_F(SearchManagerTest, StoppingMidSearchHandlesTheWaitingHitAndEndsTheSearch)
{
    QSignalSpy found(manager_.get(), &SearchManager::signalItemFound);
    StartWord(QStringLiteral("needle"));
    ASSERT_TRUE(found.wait(WaitMs));
    // The search now waits to hand over its next hit, which the stop must take for the search to end.
    manager_->Stop();
    WaitForFinished(1);
    EXPECT_GE(terms_.size(), 1);
    EXPECT_LT(terms_.size(), NeedleRows);

    // The stopped thread searches again, to its end.
    terms_.clear();
    StartWord(QStringLiteral("needle"));
    WaitForFinished(2);
    EXPECT_EQ(terms_.size(), NeedleRows);
}

TEST_F(SearchManagerTest, DestroyingTheManagerMidSearchEndsTheSearchFirst)
{
    QSignalSpy found(manager_.get(), &SearchManager::signalItemFound);
    StartWord(QStringLiteral("needle"));
    ASSERT_TRUE(found.wait(WaitMs));
    manager_.reset();
    const std::vector<std::string> lines = LogLines();
    const auto lineWith = [&lines](const char* text) {
        return std::find_if(
            lines.begin(), lines.end(), [text](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    const auto managerEnd = lineWith("SearchManager::~SearchManager [END]");
    ASSERT_NE(managerEnd, lines.end());
    EXPECT_LT(lineWith("Model::SearchThread::run [END]"), managerEnd);
    EXPECT_LT(terms_.size(), NeedleRows);
}

} // namespace
