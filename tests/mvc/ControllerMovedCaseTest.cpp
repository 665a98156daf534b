// What follows a close when the case's file was moved, replaced or deleted while it was open: the close's "No", a
// discard, the deletion, Save As with its removal of the source and the hand-over to Korvath act on the file that was
// the case and on no other, and the box tells the examiner where the case is now, whether it is at rest, and what lies
// at its old path. Every file of the cases' folder is compared before and after.

#include "mvc/MVC_Constants.h"
#include "tests/mvc/support/ControllerCaseFixture.h"
#include "tests/mvc/support/KorvathInstallation.h"
#include "tests/mvc/support/MovedCaseFiles.h"
#include "tests/support/ChildState.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <deque>
#include <functional>
#include <optional>

namespace {

constexpr int WaitMs = 30000;
const QString SaveDialog = QStringLiteral("file Model.SaveDataDialog.Title");

class ControllerMovedCaseTest : public ControllerCaseFixture {
protected:
    void SetUp() override
    {
        ControllerCaseFixture::SetUp();
        ASSERT_TRUE(english_.Loaded());
        QCoreApplication::installTranslator(&english_);
        ASSERT_TRUE(QDir().mkpath(Folder()));
    }

    void TearDown() override
    {
        QFile::remove(KorvathInstallationFile());
        QCoreApplication::removeTranslator(&english_);
        ControllerCaseFixture::TearDown();
    }

    QString Folder() const { return folder_.File(QStringLiteral("flows")); }
    QString InFolder(const QString& name) const { return QDir(Folder()).filePath(name); }
    QString Moved() const { return InFolder(QStringLiteral("moved.kr")); }

    // Opens a case at the path, with new data or a stored root item, notes the identity of its file, then changes the
    // file.
    void OpenAndChange(const QString& path, CaseFileChange change, bool newData = true)
    {
        const QString name = QStringLiteral("flows/") + QFileInfo(path).fileName();
        if (newData) {
            ASSERT_EQ(OpenWithNewData(name), path);
        } else {
            ASSERT_EQ(NewCase(name, true), path);
            Open(path);
        }
        caseFile_ = StateOf(path).identity;
        ASSERT_TRUE(caseFile_.has_value());
        ChangeCaseFile(change, path, Moved(), NewCase(QStringLiteral("flows/other.kr")));
    }

    void EmptyFolder()
    {
        for (const QString& file : QDir(Folder()).entryList(QDir::Files))
            QFile::remove(InFolder(file));
    }

    EnglishTexts english_ { "Model.Error.CaseMovedWhileOpen." };
    std::optional<Platform::FileIdentity> caseFile_;
};

TEST_F(ControllerMovedCaseTest, EachFlowAfterTheCloseActsOnTheCasesOwnFileAndTellsWhereItIs)
{
    const QString closeQuestion = QStringLiteral("box Model.SavingDataDialog.Title [4]|")
        + ModelViewController::MVC_Constants::Instance()->questionSaveDataBeforeClose;
    const QString savedBox = QStringLiteral("box Model.SavedCase.MessageTitle|Model.SavedCase.OpenFromSavedLocation.");
    const QString target = InFolder(QStringLiteral("saved.kr"));
    struct Flow {
        const char* name;
        // The dialogs before the case's close, and their answers.
        QStringList asked;
        std::deque<Reply> answers;
        // Runs the flow; false when it keeps the window open where it is the close's.
        std::function<bool(ControllerProbe& controller)> run;
        // Save As: the case goes to the target.
        bool saves;
    };
    const Flow flows[] = {
        { "the close's No", { closeQuestion }, { Pressed(QMessageBox::No) },
            [](ControllerProbe& controller) {
                QCloseEvent event;
                controller.CloseEvent(&event);
                return event.isAccepted();
            },
            false },
        { "a discard before another operation", { SaveQuestion("Model.SavingDataDialog.Title [4]") },
            { Pressed(QMessageBox::No) }, [](ControllerProbe& controller) { return !controller.AskToSaveCase(); }, false },
        { "the deletion", {}, {},
            [](ControllerProbe& controller) {
                controller.slotDeleteCase();
                return true;
            },
            false },
        { "Save As", { SaveDialog }, { Typed(target) },
            [](ControllerProbe& controller) {
                controller.slotSaveCase();
                return true;
            },
            true },
    };
    int number = 0;
    for (const Flow& flow : flows) {
        for (const CaseFileChangeRow& row : CaseFileChanges) {
            SCOPED_TRACE(::testing::Message() << flow.name << ", the case " << row.name);
            const QString path = InFolder(QStringLiteral("case-%1.kr").arg(++number));
            OpenAndChange(path, row.change);
            const FolderState before = StateOfFolder(Folder());

            const bool inPlace = row.change == CaseFileChange::None;
            std::deque<Reply> answers = flow.answers;
            QStringList shown = flow.asked;
            if (!inPlace) {
                answers.push_back(Pressed(QMessageBox::Ok));
                shown.append(MovedCaseBox(row.change, Moved(), path));
            } else if (flow.saves) {
                answers.push_back(Pressed(QMessageBox::Ok));
                shown.append(savedBox);
            }
            {
                Examiner examiner(answers);
                EXPECT_TRUE(flow.run(*controller_));
                EXPECT_EQ(Joined(examiner.shown), Joined(shown));
            }

            // Only the case's own file at its path goes; Save As puts it at the target and opens it there.
            const QStringList removed = inPlace ? QStringList { QFileInfo(path).fileName() } : QStringList();
            const bool saved = inPlace && flow.saves;
            ExpectFolder(Folder(), before, removed, saved ? QStringList { QFileInfo(target).fileName() } : QStringList(), Moved(),
                caseFile_);
            EXPECT_EQ(OpenPath().toStdString(), (saved ? target : QString()).toStdString());
            controller_->CloseCase();
            EmptyFolder();
        }
    }
}

// The name the case was moved to while open is the open case's file: Save As onto it is refused as onto the open case
// itself, and removes nothing.
TEST_F(ControllerMovedCaseTest, SaveAsOntoTheNameTheCaseWasMovedToIsRefusedAsTheOpenCase)
{
    const QString openCase = QStringLiteral("box Model.SavingDataDialog.Title [2]|Model.SavingDataDialog.Error.OpenCaseItself");
    int number = 0;
    for (const CaseFileChange change : { CaseFileChange::MovedAway, CaseFileChange::MovedAndReplaced }) {
        SCOPED_TRACE(MovedCaseBox(change, Moved(), QString()).toStdString());
        const QString path = InFolder(QStringLiteral("case-%1.kr").arg(++number));
        OpenAndChange(path, change);
        const FolderState before = StateOfFolder(Folder());
        {
            Examiner examiner({ Typed(Moved()), Pressed(QMessageBox::Ok), Typed({}) });
            controller_->slotSaveCase();
            EXPECT_EQ(Joined(examiner.shown), Joined({ SaveDialog, openCase, SaveDialog }));
        }
        EXPECT_EQ(OpenPath().toStdString(), path.toStdString());
        {
            Examiner examiner({ Pressed(QMessageBox::Ok) });
            controller_->CloseCase();
            EXPECT_EQ(Joined(examiner.shown), Joined({ MovedCaseBox(change, Moved(), path) }));
        }
        ExpectFolder(Folder(), before, {}, {}, Moved(), caseFile_);
        EmptyFolder();
    }
}

// Korvath is handed the file that is the case, closed at rest, where it lies now; when no name leads to it any more,
// nothing is handed over, the examiner is told so, and the program stays with its locks.
TEST_F(ControllerMovedCaseTest, KorvathGetsTheCaseWhereItIsNowOrNothing)
{
    const QString launch = QStringLiteral("box Workspace.ExportToKorvath.Title|Workspace.ExportToKorvath.LaunchKRQuestion");
    const QString gone = QStringLiteral("box Workspace.ExportToKorvath.Title|Workspace.ExportToKorvath.CaseGone.Text");
    const QString installed = folder_.File(QStringLiteral("korvath"));
    const QString record = RecordingKorvath(installed);
    InstallKorvath(installed);
    int number = 0;
    int started = 0;
    for (const CaseFileChangeRow& row : CaseFileChanges) {
        SCOPED_TRACE(row.name);
        const QString path = InFolder(QStringLiteral("case-%1.kr").arg(++number));
        OpenAndChange(path, row.change, false);
        const FolderState before = StateOfFolder(Folder());
        QFile::remove(record);
        QSignalSpy closing(controller_.get(), &ModelViewController::MVC_Controller::signalOnClose);
        const int released = window_->Releases();

        const bool inPlace = row.change == CaseFileChange::None;
        // Where Korvath finds the case; empty when no name leads to it.
        const QString handed = inPlace ? path : CaseMoves(row.change) ? Moved() : QString();
        QStringList shown { launch };
        std::deque<Reply> answers { Pressed(QMessageBox::Yes) };
        if (!inPlace) {
            shown.append(MovedCaseBox(row.change, Moved(), path));
            answers.push_back(Pressed(QMessageBox::Ok));
        }
        if (handed.isEmpty()) {
            shown.append(gone);
            answers.push_back(Pressed(QMessageBox::Ok));
        }
        {
            Examiner examiner(answers);
            emit view_.signalExportCaseToKorvath();
            EXPECT_EQ(Joined(examiner.shown), Joined(shown));
        }

        EXPECT_EQ(OpenPath().toStdString(), "") << "the case is still open";
        // Nothing at the path is touched; the case's file is at rest wherever it lies.
        ExpectFolder(Folder(), before, {}, {}, inPlace ? path : Moved(), caseFile_);
        if (handed.isEmpty()) {
            EXPECT_EQ(window_->Releases(), released);
            EXPECT_EQ(closing.size(), 0);
            EXPECT_FALSE(ChildrenLeft()) << "a program was started";
            EXPECT_FALSE(QFile::exists(record));
        } else {
            EXPECT_EQ(window_->Releases(), released + 1);
            EXPECT_EQ(closing.size(), 1);
            ASSERT_TRUE(QTest::qWaitFor([&record] { return QFile::exists(record); }, WaitMs));
            EXPECT_EQ(ReadAll(record), QStringLiteral("1\n%1\n%2\n").arg(handed, installed));
            // Ended and reaped before the next row looks for a start.
            ASSERT_TRUE(QTest::qWaitFor([] { return !ChildrenLeft(); }, WaitMs));
            ++started;
        }
        EmptyFolder();
    }
    EXPECT_EQ(ReadAll(installed + QStringLiteral("/starts.txt")).count(QStringLiteral("started")), started);
}

} // namespace
