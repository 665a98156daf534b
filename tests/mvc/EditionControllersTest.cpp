// The edition controllers' construction and defaults: the log line, the cases folder, the case information of
// exports and the update question at the start.

#include "model/DatabaseModel.h"
#include "model/tree/FolderWrapper.h"
#include "mvc/MVC_Constants.h"
#include "mvc/MVC_Controller_KRBOX.h"
#include "mvc/MVC_Controller_QFP.h"
#include "mvc/MVC_Controller_TK.h"
#include "platform/settings/Settings.h"
#include "pluginmanager/ExportManager.h"
#include "tests/mvc/support/EditionControllerFixture.h"
#include "tests/mvc/support/StoredFiles.h"
#include "tests/plugins/XlsxReader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

namespace {

using ModelViewController::MVC_Controller;

enum class Edition { Base, Qfp, Krbox, Tk };

// One row holds what an edition is expected to do; the tests below loop over the rows, so a new
// edition needs a row here and a case in Make.
struct EditionRow {
    const char* name;
    Edition edition;
    // Holds only while the update setting is on; with it off no edition may ask.
    bool asksUpdate;
    bool exportsCaseInfo;
};

const EditionRow Editions[] = {
    { "base", Edition::Base, false, true },
    { "QFP", Edition::Qfp, true, true },
    { "KRBOX", Edition::Krbox, false, true },
    { "TK", Edition::Tk, true, false },
};

class EditionControllersTest : public EditionControllerFixture {
protected:
    // Returns the new controller by its base type. The object stays owned by the fixture's
    // edition_, so callers may ignore the reference, as the export test does.
    MVC_Controller& Make(Edition edition)
    {
        switch (edition) {
        case Edition::Qfp:
            return MakeEdition<ModelViewController::MVC_Controller_QFP>();
        case Edition::Krbox:
            return MakeEdition<ModelViewController::MVC_Controller_KRBOX>();
        case Edition::Tk:
            return MakeEdition<ModelViewController::MVC_Controller_TK>();
        default:
            return MakeEdition<MVC_Controller>();
        }
    }

    // Builds the text that the Examiner is expected to record for the question: title and button,
    // then a bar, then the message.
    static QString UpdateQuestion()
    {
        return QStringLiteral("check Controller.UpdateMessageBox.Title [Update]|")
            + ModelViewController::MVC_Constants::Instance()->questionNeedUpdate;
    }
};

TEST_F(EditionControllersTest, EachEditionBuildsOnTheBaseWithItsDefaults)
{
    const QString casesFolder = Settings().GetCasesFolder();
    for (const EditionRow& row : Editions) {
        SCOPED_TRACE(row.name);
        // A folder made for an earlier row would otherwise hide that this edition makes none.
        // Removing a folder that does not exist also succeeds.
        ASSERT_TRUE(QDir(casesFolder).removeRecursively());
        MVC_Controller& controller = Make(row.edition);

        const std::vector<std::string> log = LogMessages();
        // The search runs backwards from the newest message, so it finds the base constructor's
        // end for this row and not one logged for an earlier row.
        const auto end = std::find(log.rbegin(), log.rend(), "ModelViewController::MVC_Controller::MVC_Controller [END]");
        ASSERT_NE(end, log.rend());
        // Reverse iterators from rbegin() to end cover just the messages logged after the base
        // constructor finished. The view line must therefore come from the derived edition's part
        // of the construction, and Base must have none there.
        const bool viewLine = std::find(log.rbegin(), end, "Initializing View...") != end;
        EXPECT_EQ(viewLine, row.edition != Edition::Base);
        // The QFP and TK editions make the cases folder that the base and KRBOX views leave to their dialogs manager.
        const bool homeFolder = row.edition == Edition::Qfp || row.edition == Edition::Tk;
        EXPECT_EQ(QFileInfo(casesFolder).isDir(), homeFolder);
        EXPECT_EQ(ExportManager::Instance()->GetIncludeCaseInfo(), row.exportsCaseInfo);
        EXPECT_EQ(&controller, edition_.get());
    }
}

// QFP and TK ask once, 50 ms after the start has asked for it, and only while the switch is on.
TEST_F(EditionControllersTest, OnlyQfpAndTkAskAboutUpdatesOnceAfterTheStart)
{
    for (const EditionRow& row : Editions) {
        // Four editions with two settings make eight runs; only QFP and TK with the switch on
        // expect a question.
        for (const bool switchOn : { true, false }) {
            SCOPED_TRACE(std::string(row.name) + (switchOn ? " switched on" : " switched off"));
            // Set before the controller is made, so that construction and scheduling both see the
            // same value.
            Settings().SetShowNeedUpdate(switchOn);
            MVC_Controller& controller = Make(row.edition);
            const bool asks = row.asksUpdate && switchOn;
            // One scripted No answers the one expected question; the other runs get no reply
            // because nothing may be shown.
            Examiner examiner(asks ? std::deque<Reply> { Pressed(QMessageBox::No) } : std::deque<Reply> {});
            QElapsedTimer elapsed;
            elapsed.start();
            controller.ScheduleUpdateQuestion();
            // No events have been processed since the call, so a question already recorded here
            // would have been asked synchronously.
            EXPECT_TRUE(examiner.shown.isEmpty());
            qint64 askedAfter = -1;
            static_cast<void>(QTest::qWaitFor(
                [&] {
                    // Only the first sighting is timed. Polling can notice the question late but
                    // not early, which is why the check below sets just a lower bound.
                    if (askedAfter < 0 && !examiner.shown.isEmpty())
                        askedAfter = elapsed.elapsed();
                    // Returning false keeps the wait going for the full 250 ms, so a second
                    // question would still be caught by the comparison that follows. The wait's
                    // own result is then meaningless and is discarded.
                    return false;
                },
                250));
            EXPECT_EQ(Joined(examiner.shown), Joined(asks ? QStringList { UpdateQuestion() } : QStringList {}));
            if (asks) {
                EXPECT_GE(askedAfter, 50);
            }
        }
    }
}

// Exported through the workbook plug-in: only the TK edition leaves out the case information sheet.
TEST_F(EditionControllersTest, OnlyATkExportLeavesOutTheCaseInformation)
{
    const QString path = CasePath(QStringLiteral("picture.kr"));
    {
        // The inner scope releases the root and then the model before any controller opens the
        // same case file.
        std::unique_ptr<Model::DatabaseModel> writing = OpenEmptyCase(path);
        std::shared_ptr<Model::FolderWrapper> root = writing->CreateRootNode(QStringLiteral("Device"));
        StoreFile(*root, QStringLiteral("photo.jpg"), QByteArray("picture bytes"), 6);
    }
    for (const EditionRow& row : Editions) {
        SCOPED_TRACE(row.name);
        Make(row.edition);
        Open(path);
        ExportManager& exporter = *ExportManager::Instance();
        // Each edition writes its own workbook, so a sheet list cannot come from another row's
        // export.
        const QString workbook = folder_.File(QStringLiteral("%1.xlsx").arg(QString::fromLatin1(row.name)));
        emit view_.signalOnExport(workbook, false);
        ASSERT_TRUE(QTest::qWaitFor([&exporter] { return exporter.isFinished(); }, 60000));
        // Delivers events still queued when the exporter reported its end, before its error text
        // is read.
        QCoreApplication::processEvents();
        ASSERT_EQ(exporter.GetErrorText(), QString());
        QStringList sheets;
        for (const Worksheet& sheet : ReadWorkbook(workbook))
            sheets.append(sheet.name);
        EXPECT_EQ(sheets.contains(QStringLiteral("Case information")), row.exportsCaseInfo) << Joined(sheets);
        // An empty workbook would also lack the case information sheet and so satisfy the TK row;
        // this rules that out.
        EXPECT_FALSE(sheets.isEmpty());
    }
}

} // namespace
