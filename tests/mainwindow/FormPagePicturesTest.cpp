#include "mainwindow/VelmoraKR.h"
#include "resources/EditionResources.h"
#include "tests/support/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

namespace {

// Saves the shown window with the stack or tab widget on each of its pages, for a reviewer to look at.
template <typename Stack> void SavePages(VelmoraKR& window, Stack* stack, const QDir& folder, const QString& prefix)
{
    ASSERT_NE(stack, nullptr);
    for (int page = 0; page < stack->count(); ++page) {
        stack->setCurrentIndex(page);
        // The layouts settle as they do on screen before the picture is taken.
        QCoreApplication::processEvents();
        const QString file
            = folder.filePath(QStringLiteral("%1-%2-%3.png").arg(prefix).arg(page).arg(stack->widget(page)->objectName()));
        EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
    }
}

// Pictures for review, not compared: every main page, start-button page, data page, panel tab and export step of
// every edition, saved under the build tree.
TEST(FormPagePicturesTest, EveryPageOfEveryEditionIsSavedForReview)
{
    for (const auto& edition : Resources::Editions()) {
        SCOPED_TRACE(edition.translationFile);
        ASSERT_TRUE(InstallEditionTranslator(edition));
        const QDir folder(QStringLiteral(VKR_FORM_PICTURES_FOLDER "/") + QLatin1String(edition.folderWord));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        // The form alone: an empty edition table makes no view and no controller.
        VelmoraKR window(edition.code, nullptr, Qt::WindowFlags(), EditionTable());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* mainPages = window.findChild<QStackedWidget*>(QStringLiteral("stackedMainPage"));
        SavePages(window, mainPages, folder, QStringLiteral("main"));
        mainPages->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("page_Welcome")));
        SavePages(window, window.findChild<QStackedWidget*>(QStringLiteral("stackedWidget")), folder, QStringLiteral("start"));
        mainPages->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("page_ViewData")));
        SavePages(window, window.findChild<QStackedWidget*>(QStringLiteral("stackedWidgetData")), folder, QStringLiteral("data"));
        SavePages(window, window.findChild<QTabWidget*>(QStringLiteral("tabWidgetPanel")), folder, QStringLiteral("panel"));
        mainPages->setCurrentWidget(window.findChild<QWidget*>(QStringLiteral("pageExportToExcel")));
        SavePages(
            window, window.findChild<QStackedWidget*>(QStringLiteral("stackedWidgetExport")), folder, QStringLiteral("export"));
        EXPECT_EQ(folder.entryList({ QStringLiteral("*.png") }).size(), 8 + 4 + 5 + 5 + 3);
    }
}

} // namespace
