// Each row runs the program start in a child process of its own (StartRun).
#include "platform/io/PathJoin.h"
#include "platform/tracing/Tracer.h"
#include "platform/utils/ModuleFolder.h"
#include "resources/EditionResources.h"
#include "tests/mvc/start/StartRun.h"
#include "tests/support/EmptyCase.h"
#include "tests/support/LogReader.h"
#include "widgets/StyleSheetFile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string PluginsFolder()
{
    return Platform::JoinPath(Utilities::Common::GetModuleFolder(), "plugins");
}

// The command line after the program's path; "<case>" stands for an existing case, "<missing>" for a file that
// does not exist.
struct ArgumentRow {
    const char* name;
    std::vector<const char*> arguments;
    bool restartWaitAsked;
    const char* forwarded; // the argument handed to OpenCaseFile, or nullptr
};

TEST(ProgramStartTest, WaitsOnlyForARestartAndForwardsOnlyACaseArgument)
{
    const ArgumentRow rows[] = {
        { "none", {}, false, nullptr },
        { "restart", { "restart" }, true, nullptr },
        { "restart with a second argument", { "restart", "x" }, false, nullptr },
        { "an existing case", { "<case>" }, false, "<case>" },
        { "a missing file", { "<missing>" }, false, "<missing>" },
    };
    const TempFolder cases;
    const QString casePath = cases.File(QStringLiteral("Case 1.kr"));
    ASSERT_TRUE(CopyEmptyCase(casePath));
    const auto expand = [&](const char* argument) {
        if (QLatin1String(argument) == QLatin1String("<case>"))
            return casePath;
        if (QLatin1String(argument) == QLatin1String("<missing>"))
            return cases.File(QStringLiteral("No such case.kr"));
        return QString::fromUtf8(argument);
    };
    for (const ArgumentRow& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList arguments;
        for (const char* argument : row.arguments)
            arguments << expand(argument);
        StartRun run;

        EXPECT_EQ(run.Run(arguments), 0);

        // The restart wait is the only step that takes the single-instance lock here: the instance answers are the
        // test's.
        EXPECT_EQ(run.LockHeldAtEnd(), row.restartWaitAsked);
        EXPECT_EQ(run.OpenedCases(), row.forwarded ? QStringList { expand(row.forwarded) } : QStringList());
        // The window came up and went, whatever the arguments; the update question is scheduled once, after the
        // case was handed over and the window shown, so that the open cannot let it come before the window.
        std::vector<std::string> expected { "controller", "loader 3 5 0 0 " + PluginsFolder() + " 21", "splash shown" };
        if (row.forwarded)
            expected.push_back("case handed over");
        expected.insert(expected.end(), { "window shown", "update question", "after shown", "window closed" });
        EXPECT_EQ(run.Events(), expected);
        EXPECT_TRUE(run.Dialogs().isEmpty()) << run.Dialogs().join('\n').toStdString();
    }
}

// The splash picture of the edition with the version line in the start's font and colour, where the splash puts it.
QImage ExpectedSplash(const Resources::Edition& edition, const QString& line)
{
    QImage image = QPixmap(Resources::SplashPath(edition)).toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(QColor(40, 40, 40, 255));
    painter.setFont(QFont(QStringLiteral("Trebuchet MS"), 12, QFont::Bold, false));
    painter.drawText(QPoint(20, 150), line);
    painter.end();
    return image;
}

// What each edition's start sets up: its names (and so its settings file), its log, translation, icon and look; and
// what a version gives the loader (each section that is no number is 0) and the splash (the first two sections).
struct EditionRow {
    int code;
    const char* applicationName;
    const char* productText; // "VKR.ApplicationName.Text" in the edition's translation
    const char* version;
    const char* loaderSections;
    const char* splashLine;
};

// Notes the start's set-up as the window sees it, for the test to compare.
void NoteSetUp(StartRun& run, const VelmoraKR& window, const EditionRow& row)
{
    run.Note("names "
        + QStringList { QCoreApplication::organizationName(), QCoreApplication::organizationDomain(),
            QCoreApplication::applicationName(), QCoreApplication::applicationVersion() }
              .join(" | "));
    run.Note("settings " + QSettings().fileName());
    run.Note("product " + QCoreApplication::translate("QObject", "VKR.ApplicationName.Text"));
    run.Note(QStringLiteral("edition %1").arg(window.GetEdition()));
    run.Note(window.windowIcon().isNull() ? "no icon" : "icon");
    const std::optional<QString> sheet = LoadStyleSheetFile(Resources::StyleSheetPath(run.parameters.edition));
    run.Note(sheet && qApp->styleSheet() == *sheet ? "edition's style sheet" : "another style sheet");
    // Centred with integer division: at most a pixel off.
    const QPoint offset = window.frameGeometry().center() - window.screen()->availableGeometry().center();
    run.Note(offset.manhattanLength() <= 2 ? "centred" : "not centred");
    run.Note(QStringLiteral("log level %1").arg(Tracer::GetLevel()));
    const QImage expectedSplash = ExpectedSplash(run.parameters.edition, QString::fromUtf8(row.splashLine));
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* splash = qobject_cast<QSplashScreen*>(widget)) {
            run.Note(splash->isVisible() ? "splash still shown" : "splash finished");
            const bool same = splash->grab().toImage().convertToFormat(QImage::Format_RGB32) == expectedSplash;
            run.Note(same ? "splash as expected" : "splash differs");
        }
}

TEST(ProgramStartTest, NamesTheEditionAndSetsUpItsLogTranslationIconLookLoaderAndSplash)
{
    const EditionRow rows[] = {
        { 0, "Velmora Korvath", "Velmora Korvath", "3.5.0.0", "3 5 0 0", "Version 3.5" },
        { 1, "Halvorn's Quenfel Vazud", "Quenfel Vazud", "3.x.1.y", "3 0 1 0", "Version 3.x" },
        { 2, "KR Box", "KR Box", "3.5.0.0", "3 5 0 0", "Version 3.5" },
        { 3, "Talvik Phone", "Talvik", "12.07.3.1", "12 7 3 1", "Version 12.07" },
    };
    for (const EditionRow& row : rows) {
        SCOPED_TRACE(row.applicationName);
        StartRun run;
        run.parameters = VKRNamespace::EditionParametersOf(row.code);
        run.seams.version = [&row] { return QString::fromUtf8(row.version); };
        run.whenShown = [&](VelmoraKR& window) { NoteSetUp(run, window, row); };

        EXPECT_EQ(run.Run(), 0);

        const QStringList expected {
            QStringLiteral("names Halvorn Corporation | velmorakr.example | %1 | %2").arg(row.applicationName, row.version),
            "settings " + QSettings(QStringLiteral("Halvorn Corporation"), row.applicationName).fileName(),
            QStringLiteral("product %1").arg(row.productText), QStringLiteral("edition %1").arg(row.code), "icon",
            "edition's style sheet", "centred", "log level 5", "splash finished", "splash as expected"
        };
        EXPECT_EQ(run.Notes(), expected);
        EXPECT_TRUE(run.Saw("loader " + std::string(row.loaderSections) + " " + PluginsFolder() + " 21"));

        const std::vector<std::string> messages = ReadLogMessages(Tracer::GetLogFilePath("GUI.log"));
        const auto startLine = std::find(messages.begin(), messages.end(), "GUI Version: " + std::string(row.version));
        ASSERT_NE(startLine, messages.end());
        ASSERT_GE(messages.end() - startLine, 3);
        EXPECT_TRUE(QRegularExpression(R"(^Date: \d\d\.\d\d\.\d{4}$)").match(QString::fromStdString(startLine[1])).hasMatch())
            << startLine[1];
        EXPECT_TRUE(QRegularExpression(R"(^Time: \d\d:\d\d:\d\d$)").match(QString::fromStdString(startLine[2])).hasMatch())
            << startLine[2];
    }
}

} // namespace
