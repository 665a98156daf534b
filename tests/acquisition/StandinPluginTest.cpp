// The stand-in device plug-ins, loaded from plugins/ by the loader library, acquire into real cases through
// the acquisition manager while the scripted view answers their questions.

#include "pluginmanager/contract/ContentCategories.h"
#include "plugins/scenario/ContentReader.h"
#include "plugins/scenario/DrawnPicture.h"
#include "tests/acquisition/support/StandinCaseFixture.h"
#include "tests/model/RowCells.h"
#include "tests/support/SmallFileSystem.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace {

// How long a test waits for a message or a run that the message holds: generous for the sanitizer build.
constexpr int MessageWaitMs = 20000;

// A stored binary whose bytes follow from size and seed alone, so a test can work out its digest
// without keeping a copy. The path is relative to the root item.
struct PatternFile {
    QString path;
    uint64_t size;
    uint32_t seed;
};

// The SHA-1 of a pattern binary as the scenario engine computes it, in the case's hex form.
QString PatternSha1(uint64_t size, uint32_t seed)
{
    // Only size and seed are set; the other members of the content keep their defaults, and the
    // reader produces the bytes from that.
    Scenario::Content content;
    content.size = size;
    content.seed = seed;
    Scenario::ContentReader reader(content);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    std::vector<uint8_t> piece(4096);
    // A read of zero bytes ends the loop. The digest does not depend on how the bytes are split
    // into pieces, so the buffer size is free to change.
    while (const size_t count = reader.Read(piece.data(), piece.size()))
        hash.addData(reinterpret_cast<const char*>(piece.data()), static_cast<int>(count));
    return QString::fromLatin1(hash.result().toHex());
}

// One parameter of the default scenario test: which plug-in to run, how the view answers it, and
// what the case must hold afterwards.
struct DefaultRun {
    int32_t pluginId;
    QString root;
    // A property of the device that the root item carries.
    QString propertyName;
    QString propertyValue;
    // Items that the acquisition stores, below the root item.
    QStringList items;
    // Left empty where no binary is checked, as for plug-in 28; the test then skips the digest
    // comparison.
    std::optional<PatternFile> pattern;
    // The examiner's answers, and a question the view must have been asked (the start of its line).
    std::function<void(ScriptedView&)> answer;
    // Compared with startsWith, so it can leave out the part of the line that varies. The space at
    // the end of "free 1048576 " keeps a longer number from matching.
    QString asked;
};

// GoogleTest finds this function through the namespace of DefaultRun and uses it to name the
// parameter in its output, instead of dumping the bytes of the struct. It has to stay in the same
// namespace as the type.
void PrintTo(const DefaultRun& run, std::ostream* out)
{
    *out << "plug-in " << run.pluginId;
}

// The expected values repeat what the plug-ins' default scenarios contain, so a change to a
// scenario's names, sizes or seeds has to be made here as well.
std::vector<DefaultRun> DefaultRuns()
{
    return {
        { 3, "Simulated SIM card", "ICCID", "8949000000000000001",
            { "Phonebook/ADN", "SMS/Messages", "Deleted SMS/EF_SMS.bin/EF_SMS.bin" },
            PatternFile { "Deleted SMS/EF_SMS.bin/EF_SMS.bin", 1760, 3 },
            [](ScriptedView& view) { view.AnswerPin(QStringLiteral("1234")); }, "pin 3" },
        { 20, "Simulated Windows Mobile phone", "IMEI", "353456789012345",
            { "Contacts/Contacts", "Call history/Calls", "Calendar/Appointments", "My Pictures/IMG_0002.gif",
                "Deleted data/pim.vol.free/pim.vol.free" },
            PatternFile { "Deleted data/pim.vol.free/pim.vol.free", 65536, 20 },
            [](ScriptedView& view) {
                view.AnswerOptions({ true, { 2 } });
            },
            "message Windows Mobile|Unlock the phone and keep it connected.|1" },
        { 28, "Simulated Garmin GPS", "Unit ID", "3812345678", { "Waypoints/Waypoints", "Tracks/Track log" }, std::nullopt,
            [](ScriptedView&) {}, "free 1048576 " },
        { 37, "Simulated iPhone", "Serial number", "F17SIMULATED",
            { "Contacts/AddressBook", "DCIM/IMG_0001.PNG", "DCIM/IMG_0002.GIF", "Videos/IMG_0003.MP4",
                "Media/Recordings.db/Recordings.db" },
            PatternFile { "Media/Recordings.db/Recordings.db", 200000, 37 }, [](ScriptedView&) {},
            "message iPhone|Tap Trust on the phone.|0" },
    };
}

// The categories (single content-feature bits) of the content types that the spy caught, in ascending order.
QList<uint32_t> CategoriesOf(const QSignalSpy& contentTypes)
{
    // Merging everything into one mask drops duplicates and the order of arrival: signals with 4,
    // 1 and 4 give the mask 5, and the loop below turns it into the list 1, 4.
    uint32_t bits = 0;
    for (const QList<QVariant>& signal : contentTypes)
        bits |= signal.at(0).toUInt();
    QList<uint32_t> categories;
    // When the top bit of the mask is set, bit <= bits holds for each bit value, and the shift
    // past the top bit gives 0. The test for 0 is what ends the loop then.
    for (uint32_t bit = 1; bit != 0 && bit <= bits; bit <<= 1)
        if (bits & bit)
            categories.append(bit);
    return categories;
}

// Joins the case fixture with a DefaultRun parameter, so that the one test body below runs once
// for each entry of DefaultRuns.
class StandinPluginTest : public StandinCaseFixture, public ::testing::WithParamInterface<DefaultRun> { };

bool AnyStartsWith(const QStringList& lines, const QString& start)
{
    for (const QString& line : lines)
        if (line.startsWith(start))
            return true;
    return false;
}

} // namespace

// Scripts the view, runs the acquisition, and then checks the outcome from three sides: the calls
// the view received, the tree read back from the case, and the case's categories and validation.
TEST_P(StandinPluginTest, EachStandinAcquiresItsDefaultScenarioIntoACaseThatValidates)
{
    const DefaultRun& run = GetParam();
    run.answer(view_);
    // The spy has to exist before the acquisition starts, since it records only what is emitted
    // after its construction.
    QSignalSpy announced(manager_.get(), &Acquisition::AcquisitionManager::signalContentFeatureFound);
    const PluginManager::Status status = Acquire(DefaultDevice(run.pluginId));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful) << QString::fromStdU16String(status.GetError()).toStdString();
    // A message without wait may reach the view after the run has ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return AnyStartsWith(view_.Calls(), run.asked); }, MessageWaitMs))
        << view_.Calls().join('\n').toStdString();
    // Checked after the wait above, so that a message arriving late is covered too.
    EXPECT_TRUE(view_.AllCallsOnOwnThread());

    const StoredTree tree = ReadStoredTree();
    // Stops the test here if the root is missing, because the lookups with at() below need the key
    // to exist.
    ASSERT_TRUE(tree.count(run.root)) << "no root item " << run.root.toStdString();
    EXPECT_EQ(tree.at(run.root).value(run.propertyName), run.propertyValue);
    for (const QString& item : run.items)
        EXPECT_TRUE(tree.count(run.root + '/' + item)) << item.toStdString();
    EXPECT_EQ(RootPluginId(), run.pluginId);
    if (run.pattern) {
        const QMap<QString, QString>& stored = tree.at(run.root + '/' + run.pattern->path);
        // PatternSha1 returns lower-case hex, so the stored digest is lowered before the two are
        // compared.
        EXPECT_EQ(stored.value("SHA1").toLower(), PatternSha1(run.pattern->size, run.pattern->seed));
    }
    // Each category its features announce holds what they wrote, and nothing lands in a category none announced.
    EXPECT_EQ(database_->GetDatabaseContents(), CategoriesOf(announced));
    EXPECT_EQ(SealAndValidate(), QStringList { "good" });
}

// Test names must be unique and free of spaces, so they are built from the plug-in id, for
// instance "Plugin3". Two runs of the same plug-in would need another suffix.
INSTANTIATE_TEST_SUITE_P(Standins, StandinPluginTest, ::testing::ValuesIn(DefaultRuns()),
    [](const ::testing::TestParamInfo<DefaultRun>& info) { return "Plugin" + std::to_string(info.param.pluginId); });

using StandinRunTest = StandinCaseFixture;

// The iPhone's "Tap Trust on the phone." does not wait: every feature is acquired while the examiner still has the
// message in front of them. The session ends once the message is closed, so the acquisition completes after that.
TEST_F(StandinRunTest, AMessageWithoutWaitLetsTheRunGoOnWhileItIsShown)
{
    // The three spies are set up before the run, so that the message callback can compare their
    // counts while the acquisition is still going on.
    QSignalSpy found(manager_.get(), &Acquisition::AcquisitionManager::signalFeatureFound);
    QSignalSpy acquired(manager_.get(), &Acquisition::AcquisitionManager::signalFeatureAcquired);
    QSignalSpy completed(manager_.get(), &Acquisition::AcquisitionManager::signalAcquisitionCompleted);
    int shown = 0;
    // Both flags start with the value that fails the test, so a callback that never gets to set
    // them cannot pass unnoticed.
    bool acquiredWhileShown = false;
    bool completedWhileShown = true;
    view_.OnMessage([&] {
        ++shown;
        // Without the check that something was found, 0 == 0 would end the wait before any feature
        // had started. Waiting this way keeps the event loop running while the message counts as
        // shown.
        acquiredWhileShown
            = QTest::qWaitFor([&] { return !found.isEmpty() && acquired.count() == found.count(); }, MessageWaitMs);
        completedWhileShown = completed.count() > 0;
    });
    const PluginManager::Status status = Acquire(DefaultDevice(37));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
    // The message does not hold up the run, so it may still be on its way when Acquire returns.
    // The callback fills the flags, so they are read only after this wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown == 1; }, MessageWaitMs));
    EXPECT_TRUE(acquiredWhileShown);
    EXPECT_FALSE(completedWhileShown);
    EXPECT_TRUE(ReadStoredTree().count("Simulated iPhone/Contacts/AddressBook"));
}

// Runs the same device as the test above with the second argument of Acquire set to true. Contacts
// and the recordings database must still arrive, which shows that binaries as such are not left
// out, while the picture and video folders must be absent altogether.
TEST_F(StandinRunTest, ATextualAcquisitionLeavesOutPicturesAndMultimedia)
{
    const PluginManager::Status status = Acquire(DefaultDevice(37), true);
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
    const StoredTree tree = ReadStoredTree();
    EXPECT_TRUE(tree.count("Simulated iPhone/Contacts/AddressBook"));
    EXPECT_TRUE(tree.count("Simulated iPhone/Media/Recordings.db/Recordings.db"));
    EXPECT_FALSE(tree.count("Simulated iPhone/DCIM"));
    EXPECT_FALSE(tree.count("Simulated iPhone/Videos"));
}

TEST_F(StandinRunTest, DecliningTheOptionsAbortsBeforeConnecting)
{
    // The options are refused and no list of choices is given; the run has to end as Aborted, not
    // as an error.
    view_.AnswerOptions({ false, {} });
    const PluginManager::Status status = Acquire(DefaultDevice(20));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Aborted);
    // The message of the connection never came, and nothing reached the case.
    EXPECT_FALSE(AnyStartsWith(view_.Calls(), "message")) << view_.Calls().join('\n').toStdString();
    EXPECT_TRUE(ReadStoredTree().empty());
}

TEST_F(StandinRunTest, ACancelledPinAbortsTheAcquisition)
{
    // An empty optional scripts the examiner cancelling the PIN question, as opposed to entering a
    // wrong PIN.
    view_.AnswerPin(std::nullopt);
    const PluginManager::Status status = Acquire(DefaultDevice(3));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Aborted);
    EXPECT_TRUE(ReadStoredTree().empty());
}

TEST_F(StandinRunTest, ASimulatedDeviceFileIsPlayedFromTheConnectionOn)
{
    const QString file = folder_.File("lab-sim.json");
    QFile scenario(file);
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    // The file asks for a PIN with two tries and accepts only "0000". Its device name and its
    // ICCID differ from those of the plug-in's default scenario, so the checks below can tell
    // which of the two was played.
    scenario.write(R"({ "pluginId": 3, "deviceName": "Lab SIM", "properties": [ { "name": "ICCID", "value": "8900" } ],
      "connect": [ { "step": "pin", "tries": 2, "expect": "0000" } ],
      "features": [ { "name": "Phonebook", "contentType": 1, "steps": [ { "step": "folder", "name": "Lab phonebook", "steps": [
        { "step": "binary", "name": "adn.bin", "size": 300, "seed": 9 } ] } ] } ] })");
    // Closing writes out what QFile still buffers; the plug-in opens the file by its path during
    // the acquisition.
    scenario.close();
    // The first answer does not match the expected "0000", so the question comes again with one
    // try less. That is why the view records "pin 2" and then "pin 1".
    view_.AnswerPin(QStringLiteral("1111"));
    view_.AnswerPin(QStringLiteral("0000"));

    const PluginManager::Status status = Acquire(SimulatedDevice(3, file));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
    EXPECT_EQ(view_.Calls().filter(QRegularExpression("^pin ")), (QStringList { "pin 2", "pin 1" }));
    const StoredTree tree = ReadStoredTree();
    ASSERT_TRUE(tree.count("Lab SIM"));
    EXPECT_EQ(tree.at("Lab SIM").value("ICCID"), "8900");
    EXPECT_EQ(tree.at("Lab SIM/Lab phonebook/adn.bin").value("SHA1").toLower(), PatternSha1(300, 9));
    // The default scenario's other features have no steps in the file.
    EXPECT_FALSE(tree.count("Lab SIM/SMS"));
    EXPECT_EQ(SealAndValidate(), QStringList { "good" });
}

// Rows and pictures that a scenario file generates reach the case as the file describes them: the given row first,
// then each generated row's values, and numbered pictures that detection files under the pictures.
TEST_F(StandinRunTest, GeneratedRowsAndPicturesLandInTheCaseAsDescribed)
{
    const QString file = folder_.File("generated.json");
    QFile scenario(file);
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    // The grid mixes one given row with three generated ones, and the binary step with count 2
    // makes two pictures from a single description.
    scenario.write(
        R"({ "pluginId": 3, "deviceName": "Generated SIM", "features": [ { "name": "Phonebook", "contentType": 1, "steps": [
        { "step": "grid", "name": "Contacts",
          "columns": [ { "name": "Name", "type": "text" }, { "name": "Index", "type": "int" }, { "name": "Added", "type": "dateTime" } ],
          "rows": [ [ "Given", 0, "2020-05-05 05:05:05" ] ],
          "generate": { "count": 3, "row": [ "Contact {n}", { "from": 100, "step": 5 }, { "from": "2024-12-31 23:59:00", "step": 30 } ] } },
        { "step": "folder", "name": "DCIM", "steps": [
          { "step": "binary", "name": "IMG_{n}.JPG", "picture": { "width": 40, "height": 30 }, "seed": 5, "count": 2 } ] } ] } ] })");
    scenario.close();

    const PluginManager::Status status = Acquire(SimulatedDevice(3, file));
    ASSERT_EQ(status.code, PluginManager::StatusCode::Successful) << QString::fromStdU16String(status.GetError()).toStdString();

    using PluginManager::DateTime;
    using PluginManager::Value;
    // The row number n starts at 1, and the stepped values start at "from" itself. The third
    // generated row therefore has 100 + 2 * 5 = 110, and 23:59:00 plus 2 * 30 seconds, which
    // carries over into 2025.
    const std::vector<std::vector<Value>> expected {
        { Value(std::u16string(u"Given")), Value(int32_t(0)), Value(DateTime(2020, 5, 5, 5, 5, 5)) },
        { Value(std::u16string(u"Contact 1")), Value(int32_t(100)), Value(DateTime(2024, 12, 31, 23, 59, 0)) },
        { Value(std::u16string(u"Contact 2")), Value(int32_t(105)), Value(DateTime(2024, 12, 31, 23, 59, 30)) },
        { Value(std::u16string(u"Contact 3")), Value(int32_t(110)), Value(DateTime(2025, 1, 1, 0, 0, 0)) },
    };
    const QList<uint32_t> grids = database_->GetGrids();
    ASSERT_EQ(grids.size(), 1);
    QList<uint32_t> rowIds;
    database_->GridReads().GetRowsForGrid(static_cast<int>(grids[0]), rowIds, nullptr);
    // The row number indexes the expected list below, so a different row count has to stop the
    // test here.
    ASSERT_EQ(rowIds.size(), static_cast<int>(expected.size()));
    for (int row = 0; row < rowIds.size(); ++row) {
        const std::vector<Model::RowCellsRead::Cell> cells = RowCells(*database_, rowIds[row]);
        ASSERT_EQ(cells.size(), expected[static_cast<size_t>(row)].size());
        for (size_t column = 0; column < cells.size(); ++column) {
            const Value& value = expected[static_cast<size_t>(row)][column];
            QByteArray stored;
            // GetCellData returns the type of the cell and fills in its raw bytes. Both are
            // compared, so a number stored as text would fail even if it reads the same.
            EXPECT_EQ(database_->GridReads().GetCellData(static_cast<int>(cells[column].cellId), stored), value.GetType())
                << "row " << row << ", column " << column;
            EXPECT_EQ(stored,
                QByteArray(reinterpret_cast<const char*>(value.GetData().data()), static_cast<int>(value.GetData().size())))
                << "row " << row << ", column " << column;
        }
    }

    const StoredTree tree = ReadStoredTree();
    // The seed grows by one with each generated picture: the file's seed 5 belongs to IMG_1.JPG,
    // and IMG_2.JPG gets 6. Drawing both with seed 5 would give the wrong digest for the second.
    for (const auto& [name, seed] : { std::pair("IMG_1.JPG", 5u), std::pair("IMG_2.JPG", 6u) }) {
        const auto found = tree.find(QStringLiteral("Generated SIM/DCIM/") + name);
        ASSERT_NE(found, tree.end()) << name;
        const std::vector<uint8_t> picture = Scenario::DrawPicture(40, 30, seed);
        const QByteArray bytes(reinterpret_cast<const char*>(picture.data()), static_cast<int>(picture.size()));
        EXPECT_EQ(found->second.value("SHA1").toLower(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())
            << name;
    }
    // The count of 2 ends the numbering at IMG_2.JPG.
    EXPECT_FALSE(tree.count("Generated SIM/DCIM/IMG_3.JPG"));
    // The scenario declares a single feature with content type 1, yet two categories are expected:
    // the pictures count by their detected content and not by the feature that wrote them.
    EXPECT_EQ(database_->GetDatabaseContents(),
        (QList<uint32_t> { PluginManager::FeatureTypeContacts, PluginManager::FeatureTypePictures }));
    EXPECT_EQ(SealAndValidate(), QStringList { "good" });
}

TEST_F(StandinRunTest, AScenarioFileOfAnotherPluginFailsTheConnection)
{
    const QString file = folder_.File("gps.json");
    QFile scenario(file);
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    scenario.write(R"({ "pluginId": 28, "features": [] })");
    scenario.close();
    view_.AnswerPin(QStringLiteral("1234"));

    // The device belongs to plug-in 3 but the file names plug-in 28. The mismatch has to surface
    // as a connection error, before anything is written to the case.
    const PluginManager::Status status = Acquire(SimulatedDevice(3, file));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Error);
    EXPECT_EQ(status.GetError(), u"Plugin.Error.Connection");
    EXPECT_TRUE(ReadStoredTree().empty());
}

// Each question finds every file written before it committed: another connection (the view's) sees them
// while the plug-in waits for the answer.
TEST_F(StandinRunTest, FilesWrittenBeforeAQuestionAreCommittedWhileTheExaminerIsAsked)
{
    const QString file = folder_.File("questions.json");
    QFile scenario(file);
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    // One binary precedes each of the five questions, so the number of committed files should rise
    // by exactly one from question to question.
    scenario.write(
        R"({ "pluginId": 3, "deviceName": "Asking SIM", "features": [ { "name": "Phonebook", "contentType": 1, "steps": [
        { "step": "binary", "name": "1.bin", "size": 1000, "seed": 1 }, { "step": "pin" },
        { "step": "binary", "name": "2.bin", "size": 1000, "seed": 2 }, { "step": "puk" },
        { "step": "binary", "name": "3.bin", "size": 1000, "seed": 3 }, { "step": "password", "info": "Backup" },
        { "step": "binary", "name": "4.bin", "size": 1000, "seed": 4 }, { "step": "message", "caption": "c", "text": "t", "wait": true },
        { "step": "binary", "name": "5.bin", "size": 1000, "seed": 5 }, { "step": "freeSpace", "bytes": 1 } ] } ] })");
    scenario.close();
    view_.AnswerPin(QStringLiteral("1234"));
    view_.AnswerPuk(ScriptedView::PukAnswer { QStringLiteral("1234"), QStringLiteral("12345678") });
    view_.AnswerPassword(QStringLiteral("secret"));
    view_.AnswerFreeSpace(1);
    QStringList seen;
    // Installed before the run, since the counts have to be taken at the moment of each call;
    // after the run the query could only give the final number.
    view_.OnCall([&](const QString& call) {
        const int files = Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM BINARIES WHERE \"HASH\" IS NOT NULL")).toInt();
        // Keeps the first word of the call and adds the count, so the tries or texts that follow
        // the word do not matter for the comparison.
        seen.append(call.section(' ', 0, 0) + ' ' + QString::number(files));
    });

    const PluginManager::Status status = Acquire(SimulatedDevice(3, file));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Successful);
    EXPECT_EQ(seen, (QStringList { "pin 1", "puk 2", "password 3", "message 4", "free 5" }));
}

// An acquisition that fills the case's disk ends with an I/O error; the case then still closes read-only, with
// its closed signal, and opens again with what was committed.
TEST_F(StandinRunTest, ACaseFilledByAnAcquisitionClosesReadOnlyAndOpensAgain)
{
    // The scenario below writes four files of 15728640 bytes, 62914560 in total. The disk has to
    // be too small for that, but large enough for a new case and its first items.
    SmallFileSystem disk(folder_.File("disk"), 40 * 1024);
    ASSERT_FALSE(disk.Path().isEmpty()) << disk.Error().toStdString();
    const QString path = disk.Path() + QStringLiteral("/case.kr");
    // Replaces the fixture's case with one on the small disk, so the acquisition and the reads
    // below work on that one.
    database_ = CreateOpenCase(path);
    const QString file = folder_.File("large.json");
    QFile scenario(file);
    ASSERT_TRUE(scenario.open(QIODevice::WriteOnly));
    scenario.write(
        R"({ "pluginId": 3, "deviceName": "Large SIM", "features": [ { "name": "Phonebook", "contentType": 1, "steps": [ { "step": "folder", "name": "Files", "steps": [
        { "step": "binary", "name": "1.bin", "size": 15728640, "seed": 1 }, { "step": "binary", "name": "2.bin", "size": 15728640, "seed": 2 },
        { "step": "binary", "name": "3.bin", "size": 15728640, "seed": 3 }, { "step": "binary", "name": "4.bin", "size": 15728640, "seed": 4 }
      ] } ] } ] })");
    scenario.close();

    const PluginManager::Status status = Acquire(SimulatedDevice(3, file));
    EXPECT_EQ(status.code, PluginManager::StatusCode::Error);
    EXPECT_EQ(status.GetError(), u"Plugin.Error.IOError");

    // Created only after the acquisition, so the count of 1 belongs to the Close call that
    // follows.
    QSignalSpy closed(database_.get(), &Model::DatabaseModel::signalDatabaseClosed);
    database_->Close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(LogHas("Error closing database"));
    EXPECT_EQ(ReadOnlyFlag(path), 1);
    // The rest of the test reads through the reopened case, so a failure to open ends it here.
    ASSERT_TRUE(database_->Open(path, 9));
    const StoredTree tree = ReadStoredTree();
    // Only the root item is required, since how many of the four files were committed before the
    // disk ran full is not fixed.
    EXPECT_TRUE(tree.count("Large SIM"));
    // disk is a local object and is destroyed before the fixture's database_, so the case is
    // closed while its file system still exists.
    database_->Close();
    EXPECT_EQ(ReadOnlyFlag(path), 1);
}
