#include "model/search/SearchThread.h"
#include "model/crypt/DatabaseCryptor.h"
#include "model/detect/DetectorWrapper.h"
#include "model/grid/ShownBounds.h"
#include "model/grid/StoredValueColumns.h"
#include "model/grid/StoredValuePieces.h"
#include "model/stream/BinaryDataStream.h"
#include "model/tree/INodeWrapper.h"
#include "pluginmanager/contract/INStream.h"
#include "tests/model/GridFixture.h"

#include <QCoreApplication>
#include <QTest>

#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

const int PictureIcon = 6;
const int DocumentIcon = 8;
const int WaitMilliseconds = 60000;

// A case with two grids and three stored files, searched by a thread whose hits reach this (GUI)
// thread through a blocking queued connection, as the application connects them.
class SearchThreadTest : public GridFixture {
protected:
    void SetUp() override
    {
        EnsureGuiApplication();
        GridFixture::SetUp();
        receiver_ = std::make_unique<QObject>();
        messages_ = GridPlugin::CreateGrid(rootTable_, u"Messages");
        GridPlugin::SetCaptions(messages_, { u"From", u"Text", u"Count" });
        GridPlugin::AddRow(
            messages_, { GridPlugin::Text(u"Anna"), GridPlugin::Text(u"See you at the HARBOUR"), GridPlugin::Int(7) }, 0);
        GridPlugin::AddRow(
            messages_, { GridPlugin::Text(u"Ben"), GridPlugin::Text(u"harbour at noon, Anna?"), GridPlugin::Int(42) }, 1);
        GridPlugin::EndRows(messages_);
        picture_ = StoreFile(u"anna_at_the_harbour.jpg", PictureIcon);
        StoreFile(u"anna_notes.doc", DocumentIcon);
        secondPicture_ = StoreFile(u"Harbour.png", PictureIcon);
        thread_ = std::make_unique<Model::SearchThread>();
        thread_->SetModel(database_.get());
        QObject::connect(
            thread_.get(), &Model::SearchThread::signalItemFound, receiver_.get(),
            [this](const Model::SearchResult& result) { OnHit(result); }, Qt::BlockingQueuedConnection);
        QObject::connect(thread_.get(), &Model::SearchThread::signalOnProgress, receiver_.get(),
            [this](int percent) { progress_.push_back(percent); });
    }

    void TearDown() override
    {
        thread_.reset();
        Model::DetectorWrapper::FreeInstance();
        GridFixture::TearDown();
    }

    // A stored file of a few bytes, with its item's icon; its BINARIES ID.
    int StoreFile(const std::u16string& name, int icon)
    {
        PluginManager::BinaryCallbacks* binary = nullptr;
        EXPECT_EQ(rootTable_->CreateBinary(rootTable_->Node.UserData, name.c_str(), &binary), 0);
        const int id = static_cast<int>(static_cast<Model::INodeWrapper*>(binary->Node.UserData)->GetID());
        Model::BinaryDataStream stream(database_.get(), id, 2);
        stream.Write({ 1, 2, 3 });
        stream.Close();
        binary->Node.SetType(binary->Node.UserData, icon);
        return static_cast<int>(static_cast<Model::INodeWrapper*>(binary->Node.UserData)->GetID());
    }

    int ItemOfBinary(int binaryId) { return database_->GetKRITEMSIDByBinaryID(binaryId); }

    void Search(const QStringList& terms)
    {
        thread_->SetSearchList(terms);
        thread_->start();
        // Finished counts while the end is still being emitted, maybe into a blocking delivery to this thread: it is
        // joined with this thread's events running. Once joined, its queued deliveries are all posted.
        ASSERT_TRUE(QTest::qWaitFor([this] { return thread_->wait(0); }, WaitMilliseconds));
        QCoreApplication::processEvents();
    }

    virtual void OnHit(const Model::SearchResult& result) { hits_.push_back(result); }

    // Made once the application object exists, on this thread.
    std::unique_ptr<QObject> receiver_;
    PluginManager::GridCallbacks* messages_ = nullptr;
    int picture_ = 0;
    int secondPicture_ = 0;
    std::unique_ptr<Model::SearchThread> thread_;
    std::vector<Model::SearchResult> hits_;
    std::vector<int> progress_;
};

TEST_F(SearchThreadTest, HitsComeCellByCellInTermOrderThenFileNames)
{
    Search({ QStringLiteral("harbour"), QStringLiteral("anna"), QStringLiteral("42") });

    const int gridId = GridId(messages_);
    const int gridItem = static_cast<int>(static_cast<Model::INodeWrapper*>(messages_->Node.UserData)->GetKRItemID());
    struct Expected {
        const char* term;
        int rowIndex;
        int columnIndex;
    };
    // Row 2's text holds both terms: two hits, in the order of the list, not of the text.
    const std::vector<Expected> cells { { "anna", 0, 0 }, { "harbour", 0, 1 }, { "harbour", 1, 1 }, { "anna", 1, 1 },
        { "42", 1, 2 } };
    ASSERT_EQ(hits_.size(), cells.size() + 3);
    for (size_t index = 0; index < cells.size(); ++index) {
        const Model::SearchResult& hit = hits_[index];
        SCOPED_TRACE(index);
        EXPECT_EQ(hit.term, QString::fromLatin1(cells[index].term));
        EXPECT_EQ(hit.rowIndex, cells[index].rowIndex);
        EXPECT_EQ(hit.columnIndex, cells[index].columnIndex);
        EXPECT_EQ(hit.gridId, gridId);
        EXPECT_EQ(hit.itemId, gridItem);
        EXPECT_EQ(hit.itemName, QStringLiteral("Messages"));
        EXPECT_EQ(hit.binaryId, -1);
        EXPECT_EQ(hit.rowId,
            Scalar(*database_, QStringLiteral("SELECT ID FROM \"ROWS\" WHERE ID_GRID=? AND SEQUENCE_NUMBER=?"),
                { gridId, cells[index].rowIndex + 1 })
                .toInt());
        EXPECT_EQ(hit.columnId,
            Scalar(*database_, QStringLiteral("SELECT ID FROM \"COLUMNS\" WHERE ID_GRID=? AND SEQUENCE_NUMBER=?"),
                { gridId, cells[index].columnIndex + 1 })
                .toInt());
    }
    // File names: pictures only, named in capitals; the document never matches by name.
    struct ExpectedFile {
        const char* term;
        int binaryId;
        const char* name;
    };
    const std::vector<ExpectedFile> files { { "harbour", picture_, "ANNA_AT_THE_HARBOUR.JPG" },
        { "anna", picture_, "ANNA_AT_THE_HARBOUR.JPG" }, { "harbour", secondPicture_, "HARBOUR.PNG" } };
    for (size_t index = 0; index < files.size(); ++index) {
        const Model::SearchResult& hit = hits_[cells.size() + index];
        SCOPED_TRACE(index);
        EXPECT_EQ(hit.term, QString::fromLatin1(files[index].term));
        EXPECT_EQ(hit.binaryId, files[index].binaryId);
        EXPECT_EQ(hit.itemId, ItemOfBinary(files[index].binaryId));
        EXPECT_EQ(hit.itemName, QString::fromLatin1(files[index].name));
        EXPECT_EQ(hit.rowId, -1);
        EXPECT_EQ(hit.columnId, -1);
        EXPECT_EQ(hit.gridId, -1);
    }
    // Progress is sent as it changes, from 0, and never reaches 100 within the run.
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.front(), 0);
    for (size_t index = 1; index < progress_.size(); ++index)
        EXPECT_GT(progress_[index], progress_[index - 1]);
    EXPECT_LT(progress_.back(), 100);
}

TEST_F(SearchThreadTest, PagesReadEveryCellOnceInCellOrder)
{
    // 2,250 cells in one grid take many pages, more than one batch matched at a time and the last one
    // partly filled; every third cell holds the word.
    const int rows = 450;
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Notes");
    GridPlugin::SetCaptions(grid, { u"A", u"B", u"C", u"D", u"E" });
    for (int row = 0; row < rows; ++row) {
        GridPlugin::Row cells;
        for (int column = 0; column < 5; ++column) {
            const int index = row * 5 + column;
            const std::u16string text = index % 3 == 0 ? u"a needle here" : u"hay";
            cells.push_back(GridPlugin::Text(text + u" " + QString::number(index).toStdU16String()));
        }
        GridPlugin::AddRow(grid, cells, row);
    }
    GridPlugin::EndRows(grid);

    Search({ QStringLiteral("NEEDLE") });

    std::vector<std::pair<int, int>> found;
    for (const auto& hit : hits_)
        if (hit.gridId == GridId(grid))
            found.emplace_back(hit.rowIndex, hit.columnIndex);
    std::vector<std::pair<int, int>> expected;
    for (int index = 0; index < rows * 5; index += 3)
        expected.emplace_back(index / 5, index % 5);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(hits_.size(), expected.size());
    // Progress rises one percent at a time across the batches, from 0 to 99.
    ASSERT_FALSE(progress_.empty());
    EXPECT_EQ(progress_.front(), 0);
    EXPECT_EQ(progress_.back(), 99);
    for (size_t index = 1; index < progress_.size(); ++index)
        EXPECT_EQ(progress_[index], progress_[index - 1] + 1);
}

// Cells whose values were stored in the other order still give their hits in cell order.
TEST_F(SearchThreadTest, HitsFollowTheCellsNotTheOrderOfTheirValues)
{
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Swapped");
    GridPlugin::SetCaptions(grid, { u"Text" });
    GridPlugin::AddRow(grid, { GridPlugin::Text(u"needle one") }, 0);
    GridPlugin::AddRow(grid, { GridPlugin::Text(u"needle two") }, 1);
    GridPlugin::EndRows(grid);
    const QString cellOfRow = QStringLiteral("SELECT CELLS.ID FROM CELLS INNER JOIN \"ROWS\" ON \"ROWS\".ID = CELLS.ID_ROW"
                                             " WHERE \"ROWS\".ID_GRID = ? AND \"ROWS\".SEQUENCE_NUMBER = ?");
    const int first = Scalar(*database_, cellOfRow, { GridId(grid), 1 }).toInt();
    const int second = Scalar(*database_, cellOfRow, { GridId(grid), 2 }).toInt();
    const QString valueOf = QStringLiteral("SELECT ID_DATA FROM CELLS WHERE ID = ?");
    const int firstValue = Scalar(*database_, valueOf, { first }).toInt();
    const int secondValue = Scalar(*database_, valueOf, { second }).toInt();
    ASSERT_LT(firstValue, secondValue);
    Execute(*database_, QStringLiteral("UPDATE CELLS SET ID_DATA = ? WHERE ID = ?"), { secondValue, first });
    Execute(*database_, QStringLiteral("UPDATE CELLS SET ID_DATA = ? WHERE ID = ?"), { firstValue, second });

    Search({ QStringLiteral("one"), QStringLiteral("two") });

    std::vector<std::pair<QString, int>> found;
    for (const auto& hit : hits_)
        if (hit.gridId == GridId(grid))
            found.emplace_back(hit.term, hit.rowIndex);
    const std::vector<std::pair<QString, int>> expected { { QStringLiteral("two"), 0 }, { QStringLiteral("one"), 1 } };
    EXPECT_EQ(found, expected);
}

// Values of every length are searched, and letters beyond ASCII come through unchanged: short values come in the
// statement's result row and long ones as their blob, so the stored lengths around that limit are all searched, to
// their last letter.
TEST_F(SearchThreadTest, ValuesOfEveryLengthAndLetterAreSearched)
{
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Long");
    GridPlugin::SetCaptions(grid, { u"Text" });
    GridPlugin::AddRow(grid, { GridPlugin::Text(std::u16string(20000, u'x') + u" needle") }, 0);
    GridPlugin::AddRow(grid, { GridPlugin::Text(u"short needle") }, 1);
    GridPlugin::AddRow(grid, { GridPlugin::Text(u"Ærøskøbing \u20ac\u4e2d needle") }, 2);
    GridPlugin::AddRow(grid, { GridPlugin::Text(u"hay") }, 3);
    // Two bytes a letter: the stored values grow from below the inline limit to above it.
    const int aroundLimit = Model::StoredValueColumns::InlineBytes / 2;
    std::vector<std::pair<QString, int>> expected { { QStringLiteral("needle"), 0 }, { QStringLiteral("needle"), 1 },
        { QStringLiteral("needle"), 2 }, { QString::fromUtf8("ærø"), 2 }, { QString::fromUtf8("\u20ac\u4e2d"), 2 } };
    int row = 4;
    for (int letters = aroundLimit - 24; letters <= aroundLimit + 8; ++letters, ++row) {
        // Letters beyond Latin-1 and at its top, then the word as the value's end.
        std::u16string text = u"\u4e2d\u00ff\u00e9";
        text.resize(static_cast<size_t>(letters - 6), u'y');
        GridPlugin::AddRow(grid, { GridPlugin::Text(text + u"needle") }, row);
        expected.emplace_back(QStringLiteral("needle"), row);
    }
    GridPlugin::EndRows(grid);

    Search({ QStringLiteral("needle"), QString::fromUtf8("ærø"), QString::fromUtf8("\u20ac\u4e2d") });

    std::vector<std::pair<QString, int>> found;
    for (const auto& hit : hits_)
        if (hit.gridId == GridId(grid))
            found.emplace_back(hit.term, hit.rowIndex);
    EXPECT_EQ(found, expected);
}

// A value's length is a number read from the case, and a term may lie anywhere in it: a text longer than its batch
// holds is read a piece at a time, each piece deciphered, and a term is found past the bytes a view shows, across two
// pieces and at the value's end, just as in a value read whole; a zero unit ends a rich text there, not a text.
TEST_F(SearchThreadTest, ATermAnywhereInALongTextIsFound)
{
    using Model::DatabaseCryptor;
    constexpr int MiB = 1024 * 1024;
    constexpr int Piece = Model::StoredValuePieces::PieceBytes;
    constexpr int PastTheView = Model::ShownBounds::WholeBytes + 100;
    const QString term = QStringLiteral("needle");
    const int termBytes = term.size() * 2;
    const struct {
        const char* what;
        int type;
        int crypted;
        int bytes;
        // Byte offsets of the term and of a zero unit in the text; -1 for none.
        int termAt;
        int zeroAt;
        bool found;
    } rows[] = {
        { "past the bytes a view shows, ciphered whole", 1, DatabaseCryptor::Crypt_Final, 3 * MiB, PastTheView, -1, true },
        { "across two pieces", 1, DatabaseCryptor::Crypt_Final, Piece + MiB, Piece - termBytes / 2, -1, true },
        { "at the end of a value of three pieces", 1, DatabaseCryptor::Crypt_Final, 2 * Piece + MiB, 2 * Piece + MiB - termBytes,
            -1, true },
        { "past a ciphered prefix", 1, DatabaseCryptor::Crypt_Block_4K, 3 * MiB, PastTheView, -1, true },
        { "in a text stored plain", 1, DatabaseCryptor::NotCrypted, 3 * MiB, PastTheView, -1, true },
        { "in a rich text", 3, DatabaseCryptor::Crypt_Final, 3 * MiB, PastTheView, -1, true },
        { "after a zero unit inside a text", 1, DatabaseCryptor::Crypt_Final, 3 * MiB, PastTheView, MiB, true },
        { "after the zero unit that ends a rich text", 2, DatabaseCryptor::Crypt_Final, 3 * MiB, PastTheView, MiB, false },
        { "in binary data", 4, DatabaseCryptor::Crypt_Final, 3 * MiB, PastTheView, -1, false },
        { "nowhere in a long text", 1, DatabaseCryptor::Crypt_Final, 3 * MiB, -1, -1, false },
    };
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Long");
    GridPlugin::SetCaptions(grid, { u"Text" });
    GridPlugin::EndRows(grid);
    const QVariant column = Scalar(*database_, QStringLiteral("SELECT ID FROM \"COLUMNS\" WHERE ID_GRID = ?"), { GridId(grid) });
    std::map<int, const char*> rowWhat;
    std::set<int> expected;
    for (const auto& row : rows) {
        QString text(row.bytes / 2, QLatin1Char('y'));
        if (row.termAt >= 0)
            text.replace(row.termAt / 2, term.size(), term);
        if (row.zeroAt >= 0)
            text[row.zeroAt / 2] = QChar(0);
        const QByteArray plain(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        const int dataId = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_RAW_DATA (?, ?, ?, ?)"),
            { -1, row.type, DatabaseCryptor::Encrypt(row.crypted, plain.constData(), plain.size()), row.crypted });
        const int rowId = NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_ROW (?, ?)"), { GridId(grid), 0 });
        NewId(*database_, QStringLiteral("EXECUTE PROCEDURE INSERT_CELL (?, ?, ?)"), { rowId, column, dataId });
        rowWhat[rowId] = row.what;
        if (row.found)
            expected.insert(rowId);
    }

    Search({ term });

    std::set<int> found;
    for (const auto& hit : hits_)
        if (hit.gridId == GridId(grid)) {
            EXPECT_EQ(hit.term, term);
            EXPECT_TRUE(found.insert(hit.rowId).second) << "found twice: " << rowWhat[hit.rowId];
        }
    for (const auto& [rowId, what] : rowWhat)
        EXPECT_EQ(found.count(rowId), expected.count(rowId)) << what;
}

// Text values of the second and third kind show in the tables only as a placeholder, and stored bytes as
// another: the search looks in a text's content as the extended view shows it (up to its first zero unit)
// and never in a placeholder.
TEST_F(SearchThreadTest, TextValuesMatchByTheirContentNeverByAPlaceholder)
{
    const auto bytesOf = [](const std::u16string& text) {
        std::vector<uint8_t> bytes(text.size() * 2 + 2, 0);
        std::memcpy(bytes.data(), text.data(), text.size() * 2);
        return bytes;
    };
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Bodies");
    GridPlugin::SetCaptions(grid, { u"Body" });
    const GridPlugin::Cell cells[] = {
        { 3, bytesOf(u"Meet me at the rendezvous at nine") },
        { 2, bytesOf(std::u16string(u"Please <b>read</b> it") + u'\0' + u"hidden tail") },
        { 4, bytesOf(u"BINARY Data") },
        { 1, bytesOf(u"Data sheet") },
    };
    for (int row = 0; row < static_cast<int>(std::size(cells)); ++row)
        GridPlugin::AddRow(grid, { cells[row] }, row);
    GridPlugin::EndRows(grid);

    Search({ QStringLiteral("rendezvous"), QStringLiteral("nine"), QStringLiteral("read"), QStringLiteral("Data"),
        QStringLiteral("BINARY"), QStringLiteral("hidden") });

    std::vector<std::pair<QString, int>> found;
    for (const auto& hit : hits_)
        if (hit.gridId == GridId(grid))
            found.emplace_back(hit.term, hit.rowIndex);
    const std::vector<std::pair<QString, int>> expected { { QStringLiteral("rendezvous"), 0 }, { QStringLiteral("nine"), 0 },
        { QStringLiteral("read"), 1 }, { QStringLiteral("Data"), 3 } };
    EXPECT_EQ(found, expected);
}

TEST_F(SearchThreadTest, FindTermsMatchesEachTermOnceIgnoringCase)
{
    thread_->SetSearchList({ QStringLiteral("beta"), QStringLiteral(""), QStringLiteral("ALPHA"), QStringLiteral("gamma") });
    const struct {
        const char* text;
        QStringList terms;
    } cases[] = {
        { "alpha Beta alpha", { QStringLiteral("beta"), QStringLiteral("ALPHA") } },
        { "xAlPhAx", { QStringLiteral("ALPHA") } },
        { "", {} },
        { "delta", {} },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(thread_->FindTerms(QString::fromLatin1(entry.text)), entry.terms) << entry.text;
}

// The thread closes its case connection itself before it finishes: a connection left to the thread's end
// would close after anyone waiting for the thread has gone on, and could race the process's exit.
TEST_F(SearchThreadTest, TheThreadsConnectionIsClosedBeforeItFinishes)
{
    const auto otherAttachments = [this] {
        return Scalar(*database_,
            QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS "
                           "WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"))
            .toInt();
    };
    std::vector<int> whileSearching;
    std::vector<int> atFinish;
    QObject::connect(
        thread_.get(), &Model::SearchThread::signalItemFound, receiver_.get(),
        [&](const Model::SearchResult&) { whileSearching.push_back(otherAttachments()); }, Qt::BlockingQueuedConnection);
    // Emitted on the search thread, which waits here until this thread has counted.
    QObject::connect(
        thread_.get(), &QThread::finished, receiver_.get(), [&] { atFinish.push_back(otherAttachments()); },
        Qt::BlockingQueuedConnection);

    Search({ QStringLiteral("anna") });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !atFinish.empty(); }, WaitMilliseconds));

    ASSERT_FALSE(whileSearching.empty());
    EXPECT_EQ(whileSearching.front(), 1);
    EXPECT_EQ(atFinish, std::vector<int> { 0 });
}

// Stops the search on its first hit, from inside the hand-over, as the examiner's stop arrives.
class StoppedSearchTest : public SearchThreadTest {
protected:
    void OnHit(const Model::SearchResult& result) override
    {
        SearchThreadTest::OnHit(result);
        thread_->Stop();
    }
};

TEST_F(StoppedSearchTest, StopEndsTheSearchBeforeTheNextHit)
{
    Search({ QStringLiteral("harbour"), QStringLiteral("anna") });

    ASSERT_EQ(hits_.size(), 1u);
    EXPECT_EQ(hits_[0].term, QStringLiteral("anna"));
    EXPECT_EQ(hits_[0].binaryId, -1);
}

// Hits are handed over a page at a time as the scan goes, so a stop keeps every hit of the values reported done and
// none comes after it. The stop is taken on the search thread as half the search is reported done, where every
// earlier hit has been handed over.
TEST_F(SearchThreadTest, AStopKeepsTheHitsOfThePagesDoneAndNoneAfter)
{
    const int rows = 600;
    auto* grid = GridPlugin::CreateGrid(rootTable_, u"Matches");
    GridPlugin::SetCaptions(grid, { u"Text" });
    for (int row = 0; row < rows; ++row)
        GridPlugin::AddRow(grid, { GridPlugin::Text(u"needle " + QString::number(row).toStdU16String()) }, row);
    GridPlugin::EndRows(grid);
    bool stopped = false;
    size_t hitsAtStop = 0;
    QObject::connect(
        thread_.get(), &Model::SearchThread::signalOnProgress, thread_.get(),
        [&](int percent) {
            if (percent < 50 || stopped)
                return;
            stopped = true;
            hitsAtStop = hits_.size();
            thread_->Stop();
        },
        Qt::DirectConnection);

    Search({ QStringLiteral("needle") });

    ASSERT_TRUE(stopped);
    EXPECT_EQ(hits_.size(), hitsAtStop) << "a hit came after the stop";
    std::vector<int> found;
    for (const auto& hit : hits_)
        if (hit.gridId == GridId(grid))
            found.push_back(hit.rowIndex);
    // The rows' hits start from the first row, in cell order, without a gap.
    std::vector<int> prefix(found.size());
    std::iota(prefix.begin(), prefix.end(), 0);
    EXPECT_EQ(found, prefix);
    // Values are scanned in the order they were stored, the case's own and the messages' before these rows'. Half of
    // all values and files was reported done: every row among them gave its hit, and the rows after the stop none.
    const int firstRowValue = Scalar(*database_,
        QStringLiteral("SELECT MIN(CELLS.ID_DATA) FROM CELLS INNER JOIN \"COLUMNS\""
                       " ON \"COLUMNS\".ID = CELLS.ID_COLUMN WHERE \"COLUMNS\".ID_GRID = ?"),
        { GridId(grid) })
                                  .toInt();
    const int valuesBefore
        = Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE ID_BINARY = -1 AND ID < ?"), { firstRowValue })
              .toInt();
    const int total = Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM DATAS WHERE ID_BINARY = -1")).toInt()
        + Scalar(*database_, QStringLiteral("SELECT COUNT(*) FROM BINARIES")).toInt();
    EXPECT_GE(static_cast<int>(found.size()), (total + 1) / 2 - valuesBefore);
    EXPECT_LT(static_cast<int>(found.size()), rows);
}

// A hand-over that fails ends the search there, in its last batch as in any other: no file name is searched after it.
TEST_F(SearchThreadTest, AFailedHandOverOfTheLastBatchEndsTheSearch)
{
    bool failed = false;
    QObject::connect(
        thread_.get(), &Model::SearchThread::signalItemFound, thread_.get(),
        [&](const Model::SearchResult&) {
            if (failed)
                return;
            failed = true;
            throw std::runtime_error("the receiver failed");
        },
        Qt::DirectConnection);

    Search({ QStringLiteral("harbour") });

    ASSERT_TRUE(failed);
    for (const auto& hit : hits_)
        EXPECT_EQ(hit.binaryId, -1) << "a file name was searched after the failure";
    EXPECT_TRUE(LogHas("Model::SearchThread::run: the search ended on an error: the receiver failed"));
}

TEST_F(SearchThreadTest, DestroyingARunningSearchStopsItWhileItWaitsForTheReceiver)
{
    thread_->SetSearchList({ QStringLiteral("harbour"), QStringLiteral("anna") });
    thread_->start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !hits_.empty(); }, WaitMilliseconds));
    // The thread now waits in its next hand-over, which only this thread's events can finish.
    const size_t delivered = hits_.size();
    thread_.reset();
    // The hit it waited with is delivered, then it stops.
    EXPECT_LE(hits_.size(), delivered + 1);
}

} // namespace
