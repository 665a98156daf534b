/*
 * Drives MVC_Model through opening, creating and filling case files on disk, and checks what it
 * emits, stores and logs. Most tests record the model's signals as lines of text and compare the
 * whole list, so the order of signals is part of what is tested. Acquisitions run through the
 * fixture's manager; AcquireThroughModel connects the manager's signals to the model's slots, and
 * StoredSummaries reads back with plain SQL what the model wrote. FilledCase runs one acquisition
 * per process and gives out copies of its case. The recording has to be connected before the step
 * under test, and is cleared where earlier steps would add lines of their own.
 */
#include "model/DatabaseModel.h"
#include "model/records/CaseInfo.h"
#include "mvc/MVC_Model.h"
#include "tests/acquisition/support/StandinCaseFixture.h"
#include "tests/mvc/support/CaseModelProbe.h"
#include "tests/mvc/support/FakeMainWindow.h"
#include "tests/mvc/support/GuiApplication.h"
#include "tests/support/Privileges.h"
#include "tests/support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTranslator>

namespace {

using ModelViewController::MVC_Model;

constexpr int32_t SimCardReaderId = 3;
constexpr int32_t GarminGpsId = 28;
// An upper limit of four minutes for one acquisition; the wait ends as soon as the completion
// signal arrives.
constexpr int RunTimeoutMs = 240000;

// Marks every outcome key it translates, so that a stored text shows whether it was translated.
class MarkingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A null string tells Qt that this translator has no answer, so texts of other contexts
        // fall back to their source text and stay unmarked.
        if (qstrcmp(context, "ModelViewController::MVC_Constants") != 0 || !source || !*source)
            return {};
        return QStringLiteral("translated ") + QString::fromUtf8(source);
    }
    // QTranslator calls itself empty while no translation file is loaded, and installTranslator
    // then returns false without announcing a language change. This class never loads a file, so
    // it has to answer for itself.
    bool isEmpty() const override { return false; }
};

class CaseModelRunTest : public StandinCaseFixture {
protected:
    void SetUp() override
    {
        GuiApplication();
        StandinCaseFixture::SetUp();
    }

    void TearDown() override
    {
        // A create's pool thread ends here, not at the exit, where its thread's data would count as leaked.
        QThreadPool::globalInstance()->waitForDone();
        // Comes after the wait, so that no pool task is still running while the base fixture takes
        // down what it holds.
        StandinCaseFixture::TearDown();
    }

    // A copy of the case that the SIM-card reader's default scenario fills, acquired by the first test of
    // the process that asks for it.
    QString FilledCase()
    {
        // Static, so the folder outlives the fixture of the test that fills it and is removed at
        // the end of the process.
        static QTemporaryDir store;
        const QString stored = store.filePath(QStringLiteral("filled.kr"));
        // The stored file itself is the mark that the acquisition has been done. If the copy into
        // the store fails, the next caller finds no file and acquires again.
        if (!QFile::exists(stored)) {
            auto filling = OpenEmptyCase(CasePath(QStringLiteral("filling.kr")));
            // The PIN has to be in place before the run, because RunAcquisition returns only once
            // the run has completed or failed.
            view_.AnswerPin(QStringLiteral("1234"));
            RunAcquisition(filling.get(), SimCardReaderId);
            // The database object is given up before the copy, so that the file is not copied
            // while this object still has it open.
            filling.reset();
            EXPECT_TRUE(QFile::copy(CasePath(QStringLiteral("filling.kr")), stored));
        }
        const QString copy = CasePath(QStringLiteral("filled-copy.kr"));
        // Tests write to their case, so they get a copy and the stored one stays as acquired.
        // QFile::copy does not overwrite, so a second call within one test would fail here if the
        // first copy is still there.
        EXPECT_TRUE(QFile::copy(stored, copy));
        return copy;
    }

    // Returns void because the ASSERT macros need it. A failed one leaves only this method: the
    // test counts as failed, but the caller goes on with its next line.
    void RunAcquisition(Model::DatabaseModel* database, int32_t pluginId)
    {
        // Listening starts before the run does, so the spy is already connected whenever the
        // completion signal is emitted.
        QSignalSpy completed(manager_.get(), &Acquisition::AcquisitionManager::signalAcquisitionCompleted);
        manager_->slotDeviceSelected(DefaultDevice(pluginId));
        ASSERT_TRUE(manager_->StartAcqusitionAllData(database));
        // Waiting runs an event loop, which also delivers queued signals to objects of this thread
        // during the run.
        ASSERT_TRUE(completed.wait(RunTimeoutMs));
    }

    // The fixture's empty case, opened by the model instead of the fixture.
    void OpenFixtureCaseIn(MVC_Model& model)
    {
        // The fixture lets go of the file first, so that the model does not open it beside the
        // fixture's own connection.
        database_->Close();
        ASSERT_TRUE(model.OpenCase(CasePath()));
    }

    // Wires the model to the manager as the controller does, and runs an acquisition into the model's case.
    void AcquireThroughModel(MVC_Model& model, int32_t pluginId)
    {
        using Acquisition::AcquisitionManager;
        // The connections are kept so that they can be undone after the run. The summary's
        // connection is direct: its slot runs in the emitting thread and finishes before the emit
        // returns, while the other three use Qt's automatic choice.
        const auto wired = {
            QObject::connect(manager_.get(), &AcquisitionManager::signalFeatureFound, &model, &MVC_Model::slotFeatureFound),
            QObject::connect(
                manager_.get(), &AcquisitionManager::signalFeatureAcquired, &model, &MVC_Model::slotNewFeatureAcquired),
            QObject::connect(manager_.get(), &AcquisitionManager::signalFeatureFailed, &model, &MVC_Model::slotFeatureFailed),
            QObject::connect(manager_.get(), &AcquisitionManager::signalAddAcquisitionResult, &model,
                &MVC_Model::slotAddAcquisitionResult, Qt::DirectConnection),
        };
        RunAcquisition(model.GetDatabaseModel(), pluginId);
        // Without this, a second run with the same model would call its slots twice per signal,
        // and a found feature would be listed twice. It is reached even if an assertion in
        // RunAcquisition fails, since that leaves only RunAcquisition.
        for (const auto& connection : wired)
            QObject::disconnect(connection);
    }
};

// One row of ACQUISITION_RESULTS together with the features that refer to it.
struct StoredSummary {
    QString action;
    QString result;
    QString advice;
    QStringList features; // "name status"
};

// Reads the summaries in the order of their IDs, with one further query per summary for its
// features. A feature named Phonebook with status 1 becomes "Phonebook 1"; a case without
// summaries gives an empty vector.
std::vector<StoredSummary> StoredSummaries(Model::DatabaseModel& database)
{
    std::vector<StoredSummary> summaries;
    QSqlQuery results
        = Execute(database, QStringLiteral("SELECT ID, \"ACTION\", \"RESULT\", ADVICE FROM ACQUISITION_RESULTS ORDER BY ID"));
    while (results.next()) {
        StoredSummary summary { results.value(1).toString(), results.value(2).toString(), results.value(3).toString(), {} };
        // Bound to the ID of the current outer row, so a feature is listed only under its own
        // summary.
        QSqlQuery features = Execute(database,
            QStringLiteral("SELECT NAME, STATUS_ID FROM ACQUIRED_FEATURES WHERE ID_ACQ_RESULT = ? ORDER BY ID"),
            { results.value(0) });
        while (features.next())
            summary.features.append(features.value(0).toString() + ' ' + features.value(1).toString());
        summaries.push_back(summary);
    }
    return summaries;
}

TEST_F(CaseModelRunTest, GoodOpenSendsTheCaseInItsOrder)
{
    const QString path = FilledCase();
    QStringList lines;
    FakeMainWindow window;
    MVC_Model model(&window);
    RecordSignals(model, lines);
    BoxAnswers boxes;

    ASSERT_TRUE(model.OpenCase(path));

    // One extra, missing or moved signal fails this. A content feature is found and loaded before
    // the next one is found, and the bookmarks are reported both before the first feature and
    // after the properties.
    EXPECT_EQ(lines,
        QStringList({ "about to open", "bookmarks 0", "found 1", "loaded 1", "found 2", "loaded 2", "found 128", "loaded 128",
            "internal info", "properties", "bookmarks 0", "summary", "opened", "case opened" }));
    EXPECT_TRUE(boxes.Shown().empty());
    // The SIM card's phonebook, SMS and deleted SMS.
    EXPECT_EQ(model.GetContentFeatures(), QVector<int>({ 1, 2, 128 }));
    EXPECT_EQ(model.GetGridGroups().size(), 3);
    EXPECT_TRUE(model.GetDatabaseModel()->IsOpen());
}

TEST_F(CaseModelRunTest, EmptyCaseShowsNoCaseInformationAndAFilledOneShowsItsRecord)
{
    QStringList lines;
    FakeMainWindow window;
    MVC_Model model(&window);
    RecordSignals(model, lines);
    OpenFixtureCaseIn(model);
    // Drops the lines of the opening, so that anything recorded afterwards comes from the request
    // for the case information.
    lines.clear();
    model.slotOnShowCaseInfo();
    EXPECT_TRUE(lines.isEmpty());

    std::vector<std::pair<Model::CaseInfo, QHash<QString, int>>> shown;
    QObject::connect(&model, &MVC_Model::signalOnShowCaseInfo,
        [&shown](const Model::CaseInfo& info, const QHash<QString, int>& lengths) { shown.emplace_back(info, lengths); });
    // The same model opens a second case here while the empty one is still its current case.
    ASSERT_TRUE(model.OpenCase(FilledCase()));
    Model::CaseInfo info;
    info.caseNumber = QStringLiteral("2026-117");
    info.examinerNotes = QStringLiteral("Seized at the scene");
    // The record is changed through the model and then shown through it, so the values checked
    // below have gone through both slots.
    model.slotCaseInfoChanged(info);
    model.slotOnShowCaseInfo();

    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first.caseNumber, info.caseNumber);
    EXPECT_EQ(shown[0].first.examinerNotes, info.examinerNotes);
    const QHash<QString, int>& lengths = shown[0].second;
    EXPECT_EQ(lengths.size(), 15);
    // The key is added to the message so that a failure names the entry whose length is not 100.
    for (auto length = lengths.cbegin(); length != lengths.cend(); ++length)
        EXPECT_EQ(length.value(), 100) << length.key().toStdString();
}

// Each acquisition of a program run goes into a case of its own, as the controller creates one for it.
TEST_F(CaseModelRunTest, EachAcquisitionOfARunStoresOnlyItsOwnFeaturesWithTranslatedTexts)
{
    MarkingTranslator translator;
    // Installed before the acquisitions, since the texts have to be translated by the time they
    // are stored.
    QCoreApplication::installTranslator(&translator);
    FakeMainWindow window;
    MVC_Model model(&window);
    OpenFixtureCaseIn(model);

    view_.AnswerPin(QStringLiteral("1234"));
    AcquireThroughModel(model, SimCardReaderId);
    // Storing the summary must empty the pending list, or the next acquisition would add its
    // features to the old ones.
    EXPECT_TRUE(model.GetPendingAcquisitionResult().features.isEmpty());
    // Read before the next case is created, because GetDatabaseModel then leads to the second
    // case.
    const auto first = StoredSummaries(*model.GetDatabaseModel());
    ASSERT_TRUE(CreateCaseAndWait(model, CasePath(QStringLiteral("second.kr"))));
    AcquireThroughModel(model, GarminGpsId);
    const auto second = StoredSummaries(*model.GetDatabaseModel());
    // Needed until the second summary is stored. If the assertion above ends the test early,
    // QTranslator's destructor removes it instead.
    QCoreApplication::removeTranslator(&translator);

    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    // Three features in the first case and two in the second: had the first run's features been
    // carried over, the second would list five.
    EXPECT_EQ(first[0].features, QStringList({ "Phonebook 1", "SMS 1", "Deleted SMS 1" }));
    EXPECT_EQ(second[0].features, QStringList({ "Waypoints 1", "Tracks 1" }));
    // The texts come straight from the tables, so the prefix must have been written to the file.
    // Empty ones are let through, as the translator gives no marked text for an empty key.
    for (const StoredSummary& summary : { first[0], second[0] })
        for (const QString& text : { summary.action, summary.result, summary.advice })
            EXPECT_TRUE(text.isEmpty() || text.startsWith(QStringLiteral("translated Plugin."))) << text.toStdString();
}

// Features that a run reported but never acquired are stored as not acquired.
TEST_F(CaseModelRunTest, FeatureReportedButNeverAcquiredIsStoredAsNotAcquired)
{
    FakeMainWindow window;
    MVC_Model model(&window);
    ASSERT_TRUE(model.OpenCase(FilledCase()));
    model.slotFeatureFound(QStringLiteral("Phonebook"));
    model.slotFeatureFound(QStringLiteral("SMS"));
    model.slotFeatureFound(QStringLiteral("Deleted SMS"));
    // The slots take a position in the list of found features. Position 0 marks Phonebook with
    // status 1, position 1 leaves SMS at 0, Deleted SMS gets no report and stays at 0, and 7 lies
    // beyond the three entries and changes nothing.
    model.slotNewFeatureAcquired(0);
    model.slotFeatureFailed(1);
    model.slotNewFeatureAcquired(7);
    Model::AcquisitionResult summary;
    summary.duration = QStringLiteral("00:00:05");

    model.slotAddAcquisitionResult(summary);

    const auto stored = StoredSummaries(*model.GetDatabaseModel());
    // The acquisition behind FilledCase runs without a model connected, so the only summary is the
    // one added here.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].features, QStringList({ "Phonebook 1", "SMS 0", "Deleted SMS 0" }));
}

// The fixture's empty case has no root node to attach a summary to, so the model logs this and
// writes no row, although a feature is pending.
TEST_F(CaseModelRunTest, SummaryWithoutARootNodeIsNotStored)
{
    FakeMainWindow window;
    MVC_Model model(&window);
    OpenFixtureCaseIn(model);
    model.slotFeatureFound(QStringLiteral("Phonebook"));
    Model::AcquisitionResult summary;

    model.slotAddAcquisitionResult(summary);

    EXPECT_EQ(Scalar(*model.GetDatabaseModel(), QStringLiteral("SELECT COUNT(*) FROM ACQUISITION_RESULTS")).toInt(), 0);
    EXPECT_TRUE(LogHas("Model or Root Node was not created"));
}

TEST_F(CaseModelRunTest, SummaryThatCannotBeStoredIsReportedAndLeavesNoException)
{
    QStringList lines;
    FakeMainWindow window;
    MVC_Model model(&window);
    RecordSignals(model, lines);
    ASSERT_TRUE(model.OpenCase(FilledCase()));
    // Takes away the procedure that the insert needs, so that storing fails in a case that is
    // otherwise complete.
    Execute(*model.GetDatabaseModel(), QStringLiteral("DROP PROCEDURE INSERT_ACQUISITION_RESULT"));
    model.slotFeatureFound(QStringLiteral("Phonebook"));
    Model::AcquisitionResult summary;
    lines.clear();

    EXPECT_NO_THROW(model.slotAddAcquisitionResult(summary));

    EXPECT_EQ(lines, QStringList({ "message Model.Error.AcquisitionResultNotStored.Title" }));
    EXPECT_TRUE(LogHas("The acquisition summary was not stored: Error executing Query."));
    // The pending features go even when storing fails, so they cannot turn up in a later summary.
    EXPECT_TRUE(model.GetPendingAcquisitionResult().features.isEmpty());
}

// Writes a file until the disk takes no more.
void FillDisk(const QString& folder)
{
    QFile filler(folder + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray chunk(64 * 1024, 'f');
    // The flush hands each chunk to the system at once, so a full disk shows in this loop as a
    // short write or a failed flush. The file is left in place, which keeps the disk full after
    // the return.
    while (filler.write(chunk) == chunk.size() && filler.flush()) { }
}

TEST_F(CaseModelRunTest, SummaryOnAFullDiskIsReportedAndLeavesNoException)
{
    const QString filled = FilledCase();
    // The case's size in KiB plus 512 leaves room for the copy and for opening it. A case of
    // 2,097,152 bytes, for example, gives 2048 + 512 = 2560.
    SmallFileSystem disk(folder_.File(QStringLiteral("disk")), QFileInfo(filled).size() / 1024 + 512);
    // Skips only where a missing mount can be put down to missing privileges; otherwise the
    // assertion below fails the test.
    if (disk.Path().isEmpty() && MayBeRefusedPrivileges())
        GTEST_SKIP() << "no file system can be mounted here: " << disk.Error().toStdString();
    ASSERT_FALSE(disk.Path().isEmpty()) << disk.Error().toStdString();
    const QString path = disk.Path() + QStringLiteral("/case.kr");
    ASSERT_TRUE(QFile::copy(filled, path));
    QStringList lines;
    FakeMainWindow window;
    MVC_Model model(&window);
    RecordSignals(model, lines);
    ASSERT_TRUE(model.OpenCase(path));
    // Filled only after the open, which may itself need room. The 4000 names added next have at
    // least 210 characters each, so at least 840,000 characters have to find space.
    FillDisk(disk.Path());
    // More features than the case's free pages hold, so that storing them must grow the file.
    for (int i = 0; i < 4000; ++i)
        model.slotFeatureFound(QStringLiteral("Feature %1 ").arg(i) + QString(200, QLatin1Char('x')));
    Model::AcquisitionResult summary;
    summary.duration = QStringLiteral("00:00:05");
    lines.clear();

    EXPECT_NO_THROW(model.slotAddAcquisitionResult(summary));

    EXPECT_EQ(lines, QStringList({ "message Model.Error.AcquisitionResultNotStored.Title" }));
    // The text after the colon is not the one of the dropped procedure, so the log tells a full
    // disk from a failed query.
    EXPECT_TRUE(LogHas("The acquisition summary was not stored: Plugin.Error.IOError"));
}

TEST_F(CaseModelRunTest, CreateReportsProgressBeforeItEndsAndRefusesAnOpenMeanwhile)
{
    QStringList lines;
    FakeMainWindow window;
    MVC_Model model(&window);
    RecordSignals(model, lines);
    BoxAnswers boxes;
    const QString newCase = CasePath(QStringLiteral("new.kr"));
    // Prepared before the create starts, since the first call in a process runs a whole
    // acquisition.
    const QString other = FilledCase();
    bool refusedOpen = true;
    int opens = 0;
    // Progress arrives while the create's pool task runs: an open asked for then is refused.
    QObject::connect(&model, &MVC_Model::signalCreateCaseProgress, &model, [&] {
        // Only the first progress signal tries the open; later ones just count. With the model as
        // context object, this runs in the model's thread even if the signal comes from the pool.
        if (opens++ == 0)
            refusedOpen = !model.OpenCase(other);
    });

    ASSERT_TRUE(CreateCaseAndWait(model, newCase));

    EXPECT_TRUE(refusedOpen);
    EXPECT_TRUE(LogHas("A case is being created or opened; OpenCase is refused."));
    // How many progress lines arrive is not part of the check, so they are taken out before the
    // order is compared.
    lines.removeAll(QStringLiteral("progress"));
    // The create closes the database on its pool thread too; that word reaches the view before the create ends.
    EXPECT_EQ(lines, QStringList({ "bookmarks 0", "closed", "after create", "opened", "created" }));
    // refusedOpen starts as true, so it proves something only if progress arrived at least once
    // and the open was really tried.
    EXPECT_GT(opens, 0);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(model.GetDatabaseModel()->GetDatabasePath(), newCase);
    EXPECT_TRUE(model.GetDatabaseModel()->IsOpen());
}

// The create opens the case on its pool thread: the case still serves this thread, and no attachment of the pool
// thread is left to keep its close from switching the file read-only.
TEST_F(CaseModelRunTest, CreatedCaseServesTheGuiThreadAndClosesReadOnly)
{
    FakeMainWindow window;
    MVC_Model model(&window);
    const QString newCase = CasePath(QStringLiteral("new.kr"));
    ASSERT_TRUE(CreateCaseAndWait(model, newCase));
    Model::DatabaseModel& database = *model.GetDatabaseModel();

    Model::CaseInfo info;
    info.caseNumber = QStringLiteral("Created here");
    database.SetCaseInfo(info);
    // The write and this read both come from the test's thread, although the case was opened on
    // another one.
    EXPECT_EQ(Scalar(database, QStringLiteral("SELECT COUNT(*) FROM CASEINFO")).toInt(), 1);

    // The flag is read from the file only after this, as it is the close that switches the case to
    // read-only.
    database.Close();
    EXPECT_EQ(ReadOnlyFlag(newCase), 1);
}

TEST_F(CaseModelRunTest, CreateWhereNoFileCanBeMadeShowsTheCreationErrorAndCloses)
{
    QStringList lines;
    FakeMainWindow window;
    MVC_Model model(&window);
    RecordSignals(model, lines);
    BoxAnswers boxes;

    // On Linux, /sys is a kernel file system in which ordinary files cannot be created, not even
    // by root, so the create fails whatever privileges the test has.
    EXPECT_FALSE(CreateCaseAndWait(model, QStringLiteral("/sys/vkr-case.kr")));

    // An assertion rather than an expectation, because the lines below index the first box.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].className, QStringLiteral("CustomMessageBox"));
    EXPECT_EQ(boxes.Shown()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.Shown()[0].title, QStringLiteral("Model.Error.ErrorCreatingCase.Title"));
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Model.Error.ErrorCreatingCase.Text"));
    // Only the end of the sequence is compared: after a failed create comes "closed", with neither
    // "opened" nor "created". If "after create" were missing, the lists could not match.
    EXPECT_EQ(lines.mid(lines.indexOf(QStringLiteral("after create"))), QStringList({ "after create", "closed" }));
    EXPECT_TRUE(LogHas("[ERROR] CreateNewCase failed."));
}

TEST_F(CaseModelRunTest, ContentFeaturesAreTakenInTheirOrderEachOnce)
{
    QStringList lines;
    FakeMainWindow window;
    MVC_Model model(&window);
    RecordSignals(model, lines);

    // The argument is a set of bits, taken in the model's own order and not by value: 3 gives 2
    // and then 1. In the next call 2 is already known and 4096 adds nothing; the last one gives
    // 16, 512 and 2048, which makes five.
    model.slotContentFeatureFound(3);
    model.slotContentFeatureFound(2 | 4096);
    model.slotContentFeatureFound(512 | 16 | 2048);

    EXPECT_EQ(lines, QStringList({ "found 2", "found 1", "found 16", "found 512", "found 2048" }));
    EXPECT_EQ(model.GetContentFeatures(), QVector<int>({ 2, 1, 16, 512, 2048 }));
    EXPECT_EQ(model.GetGridGroups().size(), 5);
}

TEST_F(CaseModelRunTest, ClearModelsEmptiesEveryListAndThePendingSummary)
{
    FakeMainWindow window;
    MVC_Model model(&window);
    // Gives the model two content features and one pending feature marked as acquired, so that the
    // clearing has something to remove.
    model.slotContentFeatureFound(3);
    model.slotFeatureFound(QStringLiteral("Phonebook"));
    model.slotNewFeatureAcquired(0);

    model.ClearModels();

    EXPECT_TRUE(model.GetGridGroups().isEmpty());
    const Model::AcquisitionResult& pending = model.GetPendingAcquisitionResult();
    EXPECT_TRUE(pending.features.isEmpty());
    for (const QString& text : { pending.duration, pending.action, pending.result, pending.advice })
        EXPECT_TRUE(text.isEmpty());
}

} // namespace
