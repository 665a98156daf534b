#include "tests/support/TestSetUp.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdlib>

void PrepareTestProcess(int* argc, char** argv)
{
    // A binary that needs a real display says so through its environment (see vkr_add_widget_test).
    if (!std::getenv("VKR_TEST_REAL_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication::setOrganizationName("Halvorn Corporation Tests");
    QCoreApplication::setApplicationName("VelmoraKR Tests");
    // Settings go to a folder of this process, never to the examiner's configuration.
    static QTemporaryDir settingsFolder;
    for (auto format : { QSettings::NativeFormat, QSettings::IniFormat })
        for (auto scope : { QSettings::UserScope, QSettings::SystemScope })
            QSettings::setPath(format, scope, settingsFolder.path());
    ::testing::InitGoogleTest(argc, argv);
}

bool ListingTestsOnly()
{
    return ::testing::GTEST_FLAG(list_tests);
}

int RunTestsReportingSkips()
{
    const int status = RUN_ALL_TESTS();
    constexpr int skippedStatus = 77;
    return status == 0 && ::testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? skippedStatus : status;
}
