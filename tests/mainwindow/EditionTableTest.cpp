#include "mainwindow/EditionTable.h"
#include "mainwindow/FormPages.h"
#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Controller.h"
#include "platform/settings/Settings.h"
#include "tests/acquisition/support/StandinCaseFixture.h"
#include "tests/autodetect/Fakes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/ModalSeam.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QStackedWidget>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace {

// The program's edition table over the machine's stand-ins: the stand-in plug-ins beside the executable and fake
// device watchers, so that no watcher touches the machine.
class EditionTableTest : public StandinCaseFixture {
protected:
    void SetUp() override
    {
        StandinCaseFixture::SetUp();
        // Set through a static call, so the factory outlasts this object unless TearDown clears it
        // again.
        ModelViewController::MVC_Controller::SetWatcherFactory(watchers_);
    }

    void TearDown() override
    {
        ModelViewController::MVC_Controller::SetWatcherFactory(nullptr);
        // Pool work may still use objects or post events, so it ends first. No event loop runs
        // here, so objects given to deleteLater go only when their events are sent by hand, and
        // that happens before the base fixture is torn down.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        StandinCaseFixture::TearDown();
    }

    Journal journal_;
    // Built from journal_, so it has to be declared after it.
    std::shared_ptr<FakeWatcherFactory> watchers_ = std::make_shared<FakeWatcherFactory>(journal_);
    // The views' dialogs managers make the default cases folder here, not beside the shared test binaries.
    TempFolder casesParent_;
    // Takes the folder's path, so it comes after casesParent_ and is destroyed before it.
    Settings::ScopedDefaultCasesParent defaultCases_ { casesParent_.Path() };
};

// The program's table, noting the class of every view and controller it makes.
EditionTable Observed(QStringList& made)
{
    EditionTable table = ProgramEditions();
    for (EditionEntry& entry : table) {
        // An empty factory stays empty. Wrapped, it would look set, and calling inner would throw
        // std::bad_function_call.
        if (entry.makeView) {
            // The capture copies the old factory before the assignment replaces it, so the wrapper
            // calls the original and not itself. The list is held by reference and must outlive
            // the table.
            entry.makeView = [inner = entry.makeView, &made](Ui::VelmoraKRClass* form, VelmoraKR* window) {
                std::shared_ptr<ModelViewController::IView> view = inner(form, window);
                made << view->metaObject()->className();
                return view;
            };
        }
        if (entry.makeController) {
            entry.makeController = [inner = entry.makeController, &made](
                                       Ui::VelmoraKRClass* form, VelmoraKR* window, ModelViewController::IView* view) {
                ControllerHandle handle = inner(form, window, view);
                made << handle.controller->metaObject()->className();
                return handle;
            };
        }
    }
    return table;
}

TEST_F(EditionTableTest, EachEditionOpensWithItsViewAndControllerAndClosesThroughTheController)
{
    const struct {
        int code;
        QStringList made;
    } editions[] = {
        { 0, { "ModelViewController::MVC_View", "ModelViewController::MVC_Controller" } },
        { 1, { "ModelViewController::MVC_View_QFP", "ModelViewController::MVC_Controller_QFP" } },
        { 2, { "ModelViewController::MVC_View_KRBOX", "ModelViewController::MVC_Controller_KRBOX" } },
        { 3, { "ModelViewController::MVC_View_TK", "ModelViewController::MVC_Controller_TK" } },
        { 4, {} },
    };
    for (const auto& edition : editions) {
        SCOPED_TRACE(edition.code);
        // Codes 0 to 3 pick the entry at their own index; code 4 gives min(4, 3) = 3 and shares
        // the last of these.
        ASSERT_TRUE(InstallEditionTranslator(Resources::Editions()[static_cast<size_t>(std::min(edition.code, 3))]));
        QStringList made;
        QStringList questions;
        ScopedModalHandler answer([&questions](QDialog& dialog) {
            questions << dialog.windowTitle();
            return int(QDialog::Rejected);
        });
        // Declared after the list and the modal handler, so it is destroyed while both still
        // exist.
        VelmoraKR window(edition.code, nullptr, Qt::WindowFlags(), Observed(made));
        EXPECT_EQ(made, edition.made);
        window.show();
        EXPECT_TRUE(window.close());
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(questions.isEmpty()) << questions.join('|').toStdString();
    }
}

TEST_F(EditionTableTest, TheBaseEditionOpensAnExistingCaseAndNothingForAMissingFile)
{
    view_.AnswerPin(QStringLiteral("1234"));
    const PluginManager::Status status = Acquire(DefaultDevice(PluginManager::PluginIdSimCardReader));
    ASSERT_EQ(status.code, PluginManager::StatusCode::Successful) << QString::fromStdU16String(status.GetError()).toStdString();
    ASSERT_EQ(SealAndValidate(), QStringList { "good" });
    database_.reset();
    ASSERT_TRUE(InstallEditionTranslator(Resources::EditionVKR));
    VelmoraKR window(0);
    auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("stackedMainPage"));
    const QString title = window.windowTitle();

    window.OpenCaseFile(CasePath() + QStringLiteral(".missing"));
    // Gives posted work a chance to run, so the unchanged page and title are not merely read too
    // early.
    QCoreApplication::processEvents();
    EXPECT_EQ(pages->currentIndex(), FormPages::MainPage::Welcome);
    EXPECT_EQ(window.windowTitle(), title);

    window.OpenCaseFile(CasePath());
    // Spins the event loop until the page changes, for at most 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return pages->currentIndex() == FormPages::MainPage::ViewData; }, 30000));
    EXPECT_TRUE(window.windowTitle().endsWith(" - " + CasePath())) << window.windowTitle().toStdString();
}

} // namespace
