#include "model/EngineProcess.h"
#include "resources/Resources.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/TestHome.h"
#include "tests/support/TestSetUp.h"
#include "tests/support/UnansweredDialogs.h"
#include "tests/support/WidgetTestSupport.h"
#include "widgets/FontSubstitutions.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Every test starts untranslated, whatever the test before it installed.
class TranslatorReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { RemoveEditionTranslator(); }
};

} // namespace

int main(int argc, char** argv)
{
    PrepareTestProcess(&argc, argv);
    if (ListingTestsOnly())
        return RUN_ALL_TESTS();
    UseTemporaryHome();
    // As the program makes it, in the runtime folder just set and before a test starts a thread.
    const Model::EngineProcess engine;
    // Made once and kept to the end of the process, like the program's own (TestApplication() returns it).
    static int applicationArgc = argc;
    new QApplication(applicationArgc, argv);
    Resources::Ensure();
    InstallFontSubstitutions();
    InstallUnansweredDialogHandlers();
    InstallModalWatchdog();
    ::testing::UnitTest::GetInstance()->listeners().Append(new TranslatorReset);
    return RunTestsReportingSkips();
}
