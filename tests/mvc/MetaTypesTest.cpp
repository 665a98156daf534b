// The value types cross threads through queued connections made by signature text, as the controller's
// wiring makes them: Qt looks each parameter type up by its name and drops a signal whose type it does
// not know, with only a warning.

#include "mvc/MetaTypes.h"
#include "autodetect/DeviceInfo.h"
#include "model/records/AcquisitionResult.h"
#include "model/records/CaseInfo.h"
#include "model/records/SearchResult.h"
#include "mvc/BookmarkData.h"
#include "mvc/GridModel.h"
#include "mvc/MessageIcon.h"
#include "platform/settings/Settings.h"
#include "tests/mvc/support/GuiApplication.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QThread>

#include <memory>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::string>;

// Together with the int overload below, this lets each FieldsOf list mix texts and numbers in one
// vector of strings, which googletest prints in full when two lists differ.
std::string Text(const QString& text)
{
    return text.toStdString();
}

// A bool passed here is promoted to int, so true reads "1" and false "0".
std::string Text(int value)
{
    return std::to_string(value);
}

Fields FieldsOf(const Model::CaseInfo& info)
{
    // A field's place in the list is its index in a mismatch report, so index 3 is
    // deviceInformation. A field added to CaseInfo has to be added here as well, or its loss
    // between threads goes unnoticed.
    return { Text(info.caseNumber), Text(info.evidenceNumber), Text(info.company), Text(info.deviceInformation),
        Text(info.examiner), Text(info.address1), Text(info.address2), Text(info.city), Text(info.state), Text(info.zip),
        Text(info.country), Text(info.phone), Text(info.fax), Text(info.email), Text(info.examinerNotes) };
}

Fields FieldsOf(const Model::SearchResult& hit)
{
    return { Text(hit.term), Text(hit.rowId), Text(hit.columnId), Text(hit.gridId), Text(hit.itemId), Text(hit.binaryId),
        Text(hit.itemName), Text(hit.categoryLabel), Text(hit.contentFeature), Text(hit.memberIndex), Text(hit.rowIndex),
        Text(hit.columnIndex) };
}

Fields FieldsOf(const ModelViewController::GridModel& grid)
{
    // The table counts only as present or absent. Values never sets one, so both sent grids carry
    // what a fresh GridModel holds.
    return { Text(grid.name), grid.table ? "table" : "no table", Text(grid.gridId), Text(grid.empty) };
}

Fields FieldsOf(const Model::BookmarkData& bookmark)
{
    // QIcon has no comparison operator, so the icon is reduced to whether it is null; the second
    // test looks at its pixels. A role missing from the summary gives an invalid QVariant, which
    // reads as an empty text and "no icon".
    return { Text(bookmark.name), Text(bookmark.description), Text(bookmark.summary.value(Qt::DisplayRole).toString()),
        qvariant_cast<QIcon>(bookmark.summary.value(Qt::DecorationRole)).isNull() ? "no icon" : "icon", Text(bookmark.cellId),
        Text(bookmark.rowId), Text(bookmark.itemId), Text(bookmark.bookmarkId) };
}

Fields FieldsOf(const PluginManager::InternalInfo& constInfo)
{
    // The getters are called on a copy that is not const, so they need not be const themselves.
    PluginManager::InternalInfo info = constInfo;
    const std::vector<uint8_t> data = info.GetData();
    // Built from both ends of the data, the last string keeps a zero byte: the filled value 'p',
    // 'i', 'c', 0, 1 gives five characters, where a C string would end after "pic".
    return { Text(info.GetReserved()[0]), Text(info.GetReserved()[1]), Text(info.IsFullAcquired()),
        Text(QString::fromStdU16String(info.GetFeatureName())), Text(info.GetPluginId()), std::string(data.begin(), data.end()) };
}

Fields FieldsOf(const Model::AcquiredFeature& feature)
{
    return { Text(feature.name), Text(feature.statusCode), Text(feature.statusText), Text(feature.acquisitionResultId) };
}

Fields FieldsOf(const Model::AcquisitionResult& result)
{
    // Six fields of the result come first, then four for each feature in order. The filled result
    // with its two features gives 6 + 2 * 4 = 14 entries, so a lost feature shows as a shorter
    // list.
    Fields fields { Text(result.duration), Text(result.action), Text(result.result), Text(result.advice), Text(result.rootItemId),
        Text(result.acquisitionResultId) };
    for (const auto& feature : result.features) {
        const Fields more = FieldsOf(feature);
        fields.insert(fields.end(), more.begin(), more.end());
    }
    return fields;
}

} // namespace

// Emitted on a worker thread; each signal names its type as the program's signals do.
class Carrier : public QObject {
    Q_OBJECT

signals:
    // The namespace is written out because moc records a parameter type as it stands here. The
    // SIGNAL texts in SetUp have to match that record, and a queued delivery looks the type up
    // under the same name.
    void signalDevice(Autodetect::DeviceInfo value);
    void signalCaseInfo(Model::CaseInfo value);
    void signalSearchResult(Model::SearchResult value);
    void signalGridModel(ModelViewController::GridModel value);
    void signalBookmark(Model::BookmarkData value);
    void signalInternalInfo(PluginManager::InternalInfo value);
    void signalFeature(Model::AcquiredFeature value);
    void signalResult(Model::AcquisitionResult value);
    void signalSettings(Settings value);
    void signalPluginId(PluginManager::PluginIdEnum value);
    void signalMessageIcon(ModelViewController::MessageIcon value);
};

// Keeps what arrives, and whether it arrived on its own thread.
class Receiver : public QObject {
    Q_OBJECT

public:
    std::vector<Autodetect::DeviceInfo> devices;
    std::vector<Model::CaseInfo> caseInfos;
    std::vector<Model::SearchResult> searchResults;
    std::vector<ModelViewController::GridModel> gridModels;
    std::vector<Model::BookmarkData> bookmarks;
    std::vector<PluginManager::InternalInfo> internalInfos;
    std::vector<Model::AcquiredFeature> features;
    std::vector<Model::AcquisitionResult> results;
    // Settings are counted, not kept: the test checks that they arrive, not what they hold.
    int settings = 0;
    std::vector<PluginManager::PluginIdEnum> pluginIds;
    std::vector<ModelViewController::MessageIcon> messageIcons;
    // Counts deliveries of all types together, and is what CrossThreads waits on. A plain int is
    // enough because the queued slots run on the thread that reads it.
    int arrived = 0;
    // Set to false at the first delivery on another thread and never back, so one look after the
    // last arrival covers them all.
    bool allOnOwnThread = true;

public slots:
    // Calls queued from one thread to one receiver run in the order they were emitted, so index 0
    // of each vector holds the default value and index 1 the filled one.
    void slotDevice(Autodetect::DeviceInfo value) { Keep(devices, value); }
    void slotCaseInfo(Model::CaseInfo value) { Keep(caseInfos, value); }
    void slotSearchResult(Model::SearchResult value) { Keep(searchResults, value); }
    void slotGridModel(ModelViewController::GridModel value) { Keep(gridModels, value); }
    void slotBookmark(Model::BookmarkData value) { Keep(bookmarks, value); }
    void slotInternalInfo(PluginManager::InternalInfo value) { Keep(internalInfos, value); }
    void slotFeature(Model::AcquiredFeature value) { Keep(features, value); }
    void slotResult(Model::AcquisitionResult value) { Keep(results, value); }
    void slotSettings(Settings)
    {
        // Does what Keep does for the other types, except for storing the value; without the call
        // to Arrived the total would stay short and CrossThreads would time out.
        ++settings;
        Arrived();
    }
    void slotPluginId(PluginManager::PluginIdEnum value) { Keep(pluginIds, value); }
    void slotMessageIcon(ModelViewController::MessageIcon value) { Keep(messageIcons, value); }

private:
    // Value is deduced from both arguments, so a slot cannot store into a vector of another type.
    template <typename Value> void Keep(std::vector<Value>& kept, const Value& value)
    {
        kept.push_back(value);
        Arrived();
    }
    void Arrived()
    {
        ++arrived;
        // thread() is the thread the receiver lives on, here the one that built the fixture. A
        // direct call from the worker would make the two differ.
        if (QThread::currentThread() != thread())
            allOnOwnThread = false;
    }
};

namespace {

// Default or filled values of each type, made on the GUI thread.
struct Values {
    Autodetect::DeviceInfo device;
    Model::CaseInfo caseInfo;
    Model::SearchResult searchResult;
    ModelViewController::GridModel gridModel;
    Model::BookmarkData bookmark;
    PluginManager::InternalInfo internalInfo;
    Model::AcquiredFeature feature;
    Model::AcquisitionResult result;
    Settings settings;
    // The braces set the enum to zero; without them it would be indeterminate, and the default
    // value sent could not be compared.
    PluginManager::PluginIdEnum pluginId {};
    ModelViewController::MessageIcon messageIcon = ModelViewController::MessageIcon::Information;

    // With false the members stay as their own initialisers leave them, so two default objects
    // built separately can stand in for each other: CrossThreads sends one and the first test
    // compares with another.
    explicit Values(bool filled)
    {
        if (!filled)
            return;
        device = { u"/dev/sdb", u"SIM reader", PluginManager::PluginIdSimCardReader,
            PluginManager::ConnectionInfo(PluginManager::ConnectionInfo::SimCardReader, u"Reader", u"/dev/sdb1", u"USB\\VID_1") };
        // Pointers to the fields let the loop give each its own text, so two fields exchanged on
        // the way would show.
        QString* texts[] = { &caseInfo.caseNumber, &caseInfo.evidenceNumber, &caseInfo.company, &caseInfo.deviceInformation,
            &caseInfo.examiner, &caseInfo.address1, &caseInfo.address2, &caseInfo.city, &caseInfo.state, &caseInfo.zip,
            &caseInfo.country, &caseInfo.phone, &caseInfo.fax, &caseInfo.email, &caseInfo.examinerNotes };
        // The bound is the number of pointers above and has to grow with them. The last field,
        // examinerNotes, gets "field 14 ä"; the letter beyond ASCII shows whether the text
        // survives whole.
        for (int i = 0; i < 15; ++i)
            *texts[i] = QStringLiteral("field %1 ä").arg(i);
        // No two of the numbers are equal, so a mix-up between fields cannot cancel out in the
        // comparison.
        searchResult = { QStringLiteral("word"), 11, 12, 13, 14, -1, QStringLiteral("Calls"), QStringLiteral("Call history"), 0x4,
            2, 5, 6 };
        gridModel.name = QStringLiteral("Calls");
        gridModel.gridId = 12;
        gridModel.empty = false;
        bookmark.name = QStringLiteral("Call");
        bookmark.description = QStringLiteral("to the office");
        bookmark.summary.insert(Qt::DisplayRole, QStringLiteral("+41 79 000 00 00"));
        // A QPixmap needs the GUI application to exist, which is why SetUp comes before any filled
        // Values. One plain colour lets the bookmark test check a single pixel.
        QPixmap red(4, 4);
        red.fill(Qt::red);
        bookmark.summary.insert(Qt::DecorationRole, QIcon(red));
        bookmark.cellId = 1;
        bookmark.rowId = 2;
        bookmark.itemId = 3;
        bookmark.bookmarkId = 4;
        internalInfo.SetReserved({ 7, 8 });
        internalInfo.SetFullAcquired(true);
        internalInfo.SetFeatureName(u"Phonebook");
        internalInfo.SetPluginId(PluginManager::PluginIdGarminGps);
        internalInfo.SetData({ 'p', 'i', 'c', 0, 1 });
        feature = { QStringLiteral("Contacts"), 1, QStringLiteral("Plugin.Action.Done"), 4 };
        // Copies the feature set in the line before, so the two must stay in this order. The
        // features carry result id 4 and the result itself 9, which keeps the ids apart in the
        // comparison.
        result.features = { feature, { QStringLiteral("SMS"), 0, QStringLiteral("Plugin.Error.Read"), 4 } };
        result.duration = QStringLiteral("00:01:02");
        result.action = QStringLiteral("Plugin.Action.A");
        result.result = QStringLiteral("Plugin.Error.R");
        result.advice = QStringLiteral("Plugin.Advice.V");
        result.rootItemId = 1;
        result.acquisitionResultId = 9;
        pluginId = PluginManager::PluginIdIPhoneUsb;
        messageIcon = ModelViewController::MessageIcon::Critical;
    }
};

// Success means only that both signature texts were found and fit each other. A type Qt does not
// know still connects here and shows later, as a delivery that never comes. The connection type is
// left automatic: Qt compares the emitting thread with the receiver's at each emit, and queues the
// call when they differ.
bool Connect(Carrier& carrier, const char* signal, Receiver& receiver, const char* slot)
{
    return QObject::connect(&carrier, signal, &receiver, slot);
}

} // namespace

// googletest builds a new fixture for each test, so the receiver starts with empty vectors and a
// count of zero.
class MetaTypesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GuiApplication();
        // Has to run before the first emit, which is when the queued delivery looks the types up.
        ModelViewController::RegisterMetaTypes();
        // A failed ASSERT in SetUp keeps the test body from running, so a misspelt signature is
        // reported here and not as a timeout in CrossThreads.
        ASSERT_TRUE(
            Connect(carrier_, SIGNAL(signalDevice(Autodetect::DeviceInfo)), receiver_, SLOT(slotDevice(Autodetect::DeviceInfo))));
        ASSERT_TRUE(Connect(carrier_, SIGNAL(signalCaseInfo(Model::CaseInfo)), receiver_, SLOT(slotCaseInfo(Model::CaseInfo))));
        ASSERT_TRUE(Connect(
            carrier_, SIGNAL(signalSearchResult(Model::SearchResult)), receiver_, SLOT(slotSearchResult(Model::SearchResult))));
        ASSERT_TRUE(Connect(carrier_, SIGNAL(signalGridModel(ModelViewController::GridModel)), receiver_,
            SLOT(slotGridModel(ModelViewController::GridModel))));
        ASSERT_TRUE(
            Connect(carrier_, SIGNAL(signalBookmark(Model::BookmarkData)), receiver_, SLOT(slotBookmark(Model::BookmarkData))));
        ASSERT_TRUE(Connect(carrier_, SIGNAL(signalInternalInfo(PluginManager::InternalInfo)), receiver_,
            SLOT(slotInternalInfo(PluginManager::InternalInfo))));
        ASSERT_TRUE(Connect(
            carrier_, SIGNAL(signalFeature(Model::AcquiredFeature)), receiver_, SLOT(slotFeature(Model::AcquiredFeature))));
        ASSERT_TRUE(Connect(
            carrier_, SIGNAL(signalResult(Model::AcquisitionResult)), receiver_, SLOT(slotResult(Model::AcquisitionResult))));
        ASSERT_TRUE(Connect(carrier_, SIGNAL(signalSettings(Settings)), receiver_, SLOT(slotSettings(Settings))));
        ASSERT_TRUE(Connect(carrier_, SIGNAL(signalPluginId(PluginManager::PluginIdEnum)), receiver_,
            SLOT(slotPluginId(PluginManager::PluginIdEnum))));
        ASSERT_TRUE(Connect(carrier_, SIGNAL(signalMessageIcon(ModelViewController::MessageIcon)), receiver_,
            SLOT(slotMessageIcon(ModelViewController::MessageIcon))));
    }

    // Emits the default values, then the filled ones, from a worker thread, and waits until all have
    // arrived on this thread.
    void CrossThreads(const Values& filled)
    {
        // The worker reads these values and the caller's by reference, so they have to outlive its
        // run; the wait at the end sees to that.
        const Values defaults(false);
        std::unique_ptr<QThread> worker(QThread::create([&] {
            // The defaults go first; the tests rely on this order when they index the receiver's
            // vectors.
            for (const Values* values : { &defaults, &filled }) {
                // The emit runs on the worker while the receiver lives on the test's thread, so Qt
                // copies the value into an event for that thread. Where the carrier lives plays no
                // part.
                emit carrier_.signalDevice(values->device);
                emit carrier_.signalCaseInfo(values->caseInfo);
                emit carrier_.signalSearchResult(values->searchResult);
                emit carrier_.signalGridModel(values->gridModel);
                emit carrier_.signalBookmark(values->bookmark);
                emit carrier_.signalInternalInfo(values->internalInfo);
                emit carrier_.signalFeature(values->feature);
                emit carrier_.signalResult(values->result);
                emit carrier_.signalSettings(values->settings);
                emit carrier_.signalPluginId(values->pluginId);
                emit carrier_.signalMessageIcon(values->messageIcon);
            }
        }));
        worker->start();
        // Eleven signals for each of two value sets make 22. qWaitFor runs the event loop, without
        // which no queued slot would be called.
        EXPECT_TRUE(QTest::qWaitFor([&] { return receiver_.arrived == 22; }, 10000)) << receiver_.arrived << " of 22 arrived";
        // Reached even after a timeout, because the check above is an EXPECT: returning earlier
        // would take the values away from a worker that may still read them.
        worker->wait();
        EXPECT_TRUE(receiver_.allOnOwnThread);
    }

    Carrier carrier_;
    Receiver receiver_;
};

TEST_F(MetaTypesTest, EveryValueTypeCrossesThreadsWithEveryFieldIntact)
{
    const Values filled(true);
    const Values defaults(false);
    CrossThreads(filled);
    ASSERT_EQ(receiver_.devices.size(), 2u);
    ASSERT_EQ(receiver_.pluginIds.size(), 2u);
    ASSERT_EQ(receiver_.messageIcons.size(), 2u);
    ASSERT_EQ(receiver_.results.size(), 2u);
    EXPECT_EQ(receiver_.settings, 2);

    // Same order as in CrossThreads, so sent[i] belongs to element i of each vector.
    const Values* sent[] = { &defaults, &filled };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "default values" : "filled values");
        // DeviceInfo brings its own equality, so it needs no FieldsOf list.
        EXPECT_TRUE(receiver_.devices[i] == sent[i]->device);
        EXPECT_EQ(FieldsOf(receiver_.caseInfos[i]), FieldsOf(sent[i]->caseInfo));
        EXPECT_EQ(FieldsOf(receiver_.searchResults[i]), FieldsOf(sent[i]->searchResult));
        EXPECT_EQ(FieldsOf(receiver_.gridModels[i]), FieldsOf(sent[i]->gridModel));
        EXPECT_EQ(FieldsOf(receiver_.bookmarks[i]), FieldsOf(sent[i]->bookmark));
        EXPECT_EQ(FieldsOf(receiver_.internalInfos[i]), FieldsOf(sent[i]->internalInfo));
        EXPECT_EQ(FieldsOf(receiver_.features[i]), FieldsOf(sent[i]->feature));
        EXPECT_EQ(FieldsOf(receiver_.results[i]), FieldsOf(sent[i]->result));
        EXPECT_EQ(receiver_.pluginIds[i], sent[i]->pluginId);
        EXPECT_EQ(receiver_.messageIcons[i], sent[i]->messageIcon);
    }
}

TEST_F(MetaTypesTest, ABookmarkArrivesWithItsOwnCopyOfTheSummary)
{
    Values filled(true);
    CrossThreads(filled);
    ASSERT_EQ(receiver_.bookmarks.size(), 2u);
    // The delivery is complete by now, so these changes touch only the sender's map. QMap shares
    // its data between copies until one is written to; the arrived map must keep the old entries.
    filled.bookmark.summary.insert(Qt::DisplayRole, QStringLiteral("changed"));
    filled.bookmark.summary.insert(Qt::DecorationRole, QIcon());

    // Element 1 is the filled bookmark; element 0 came from the defaults.
    const QMap<int, QVariant>& arrived = receiver_.bookmarks[1].summary;
    EXPECT_EQ(arrived.value(Qt::DisplayRole).toString(), QStringLiteral("+41 79 000 00 00"));
    const QIcon icon = qvariant_cast<QIcon>(arrived.value(Qt::DecorationRole));
    ASSERT_FALSE(icon.isNull());
    // A pixmap's pixels can be read only through a QImage. The point (1, 1) lies inside the 4 by 4
    // square.
    EXPECT_EQ(icon.pixmap(4, 4).toImage().pixelColor(1, 1), QColor(Qt::red));
}

#include "MetaTypesTest.moc"
