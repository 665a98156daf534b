#include "mvc/start/ProgramStart.h"

#include "model/CaseReadCopy.h"
#include "model/EngineProcess.h"
#include "model/EngineSignals.h"
#include "mvc/Application.h"
#include "platform/io/PathJoin.h"
#include "platform/links/SymbolicLinkHelper.h"
#include "platform/process/ProgramQuit.h"
#include "platform/tracing/ScramblerKeySetting.h"
#include "platform/tracing/Tracer.h"
#include "platform/tracing/Tracing.h"
#include "platform/utils/ModuleFolder.h"
#include "platform/utils/QtFiles.h"
#include "platform/utils/Utf8Locale.h"
#include "pluginmanager/LoaderWrapper.h"
#include "resources/Resources.h"
#include "widgets/CustomMessageBox.h"
#include "widgets/CustomSplashForm.h"
#include "widgets/FontSubstitutions.h"
#include "widgets/ModalSeam.h"
#include "widgets/StyleSheetFile.h"

#include <QDateTime>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <array>
#include <stdexcept>
#include <string>

namespace VKRNamespace {
namespace {

    const QString RestartArgument = QStringLiteral("restart");
    constexpr int LoaderServiceCode = 21;

    bool IsRestart(const QStringList& arguments)
    {
        return arguments.size() == 2 && arguments.at(1) == RestartArgument;
    }

    // A restarted program waits for the instance before it to let go of the single-instance lock, and keeps the lock
    // when it gets it. False when that instance still holds it at the end of the wait.
    bool WaitForPreviousInstance(const QStringList& arguments, std::chrono::milliseconds timeout)
    {
        return !IsRestart(arguments) || VelmoraKR::WaitForInstanceLock(timeout);
    }

    void PrepareSplash(CustomSplashForm& splash)
    {
        splash.SetFont(QFont(QStringLiteral("Trebuchet MS"), 12, QFont::Bold, false));
        splash.SetTextColor(QColor(40, 40, 40, 255));
        splash.SetMessageRect(QRect(30, 150, 400, 80));
    }

    QString ExecutableVersion()
    {
        return Utils::GetFileVersionString(QCoreApplication::applicationFilePath());
    }

    void WriteStartLines(const QString& version)
    {
        const QDateTime now = QDateTime::currentDateTime();
        Tracer::PrintLevel1("GUI Version: %s", version.toUtf8().constData());
        Tracer::PrintLevel1("Date: %s", now.toString(QStringLiteral("dd.MM.yyyy")).toUtf8().constData());
        Tracer::PrintLevel1("Time: %s", now.toString(QStringLiteral("hh:mm:ss")).toUtf8().constData());
    }

    void ReportCodeset(bool utf8, const std::string& environmentCodeset)
    {
        if (!utf8)
            Tracer::PrintError("No UTF-8 character set could be set (the locale's is %s): case paths must be ASCII.",
                environmentCodeset.c_str());
        else if (environmentCodeset != Platform::LocaleCodeset())
            Tracer::PrintLevel5("The locale's character set %s is replaced with UTF-8.", environmentCodeset.c_str());
    }

    void InstallTranslation(QTranslator& translator, const Resources::Edition& edition)
    {
        if (!translator.load(Resources::TranslationPath(edition)))
            throw std::runtime_error("Translator was not found!");
        QCoreApplication::installTranslator(&translator);
    }

    void ShowToolBlockedBox()
    {
        CustomMessageBox box(QMessageBox::Information, QCoreApplication::translate("QObject", "VKR.ApplicationName.Text"),
            QCoreApplication::translate("QObject", "VKR.ApplicationBlocked.Text"), QMessageBox::Ok, nullptr,
            Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        RunModal(box);
    }

    void CentreOnItsScreen(QWidget& window)
    {
        const QPoint centre = window.screen()->availableGeometry().center();
        const QRect frame = window.frameGeometry();
        window.move(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
    }

    // The four sections of "major.minor.build.revision"; a section that is no number is 0.
    std::array<unsigned, 4> VersionSections(const QString& version)
    {
        const QStringList sections = version.split(QLatin1Char('.'));
        std::array<unsigned, 4> numbers {};
        for (int index = 0; index < static_cast<int>(numbers.size()) && index < sections.size(); ++index)
            numbers[static_cast<size_t>(index)] = sections.at(index).toUInt();
        return numbers;
    }

    void InitializeLoader(const LoaderInitialization& initialize, const QString& version)
    {
        const std::array<unsigned, 4> sections = VersionSections(version);
        const std::u16string plugins
            = QString::fromStdString(Platform::JoinPath(Utilities::Common::GetModuleFolder(), "plugins")).toStdU16String();
        // A loader that fails has logged why; the program starts without plug-ins.
        initialize(sections[0], sections[1], sections[2], sections[3], plugins.c_str(), LoaderServiceCode);
    }

    int InitializeProgramLoader(
        unsigned major, unsigned minor, unsigned build, unsigned revision, const char16_t* pluginsFolder, int serviceCode)
    {
        return Loader::Instance()->InitializeLoader(major, minor, build, revision, pluginsFolder, serviceCode);
    }

    void ShowSplash(CustomSplashForm& splash, const Resources::Edition& edition, const QString& version)
    {
        splash.SetVersion(version.section(QLatin1Char('.'), 0, 1));
        splash.slotUpdateVersionText();
        splash.setPixmap(QPixmap(Resources::SplashPath(edition)));
        splash.show();
        QCoreApplication::processEvents();
    }

    void ApplyStyleSheet(QApplication& application, const Resources::Edition& edition)
    {
        const std::optional<QString> sheet = LoadStyleSheetFile(Resources::StyleSheetPath(edition));
        if (!sheet)
            throw std::runtime_error("Stylesheet was not found!");
        application.setStyleSheet(*sheet);
    }

} // namespace

int StartProgram(int& argc, char** argv, const EditionParameters& parameters, const StartSeams& seams)
{
    // First of all: it sets the environment, which no other thread may read meanwhile, and it starts no thread.
    const Model::EngineProcess engine;
    // Logout and shutdown send SIGTERM: the event loops quit, and the open case is closed explicitly, as the window's
    // own close closes it. A quit asked before the loop runs would be lost, so the loop is then not entered at all.
    // Made before any thread starts, so that no thread of the application object or the engine is ever interrupted by
    // the signal.
    const Model::QuitOnTerminationSignal quitOnSignal(&Platform::AskProgramQuit, seams.closeDeadline);
    Application application(argc, argv);
    // The application object took the locale from the environment; paths are UTF-8 whatever it says.
    const std::string environmentCodeset = Platform::LocaleCodeset();
    const bool utf8 = Platform::UseUtf8Codeset();
    const QStringList arguments = QCoreApplication::arguments();
    if (!WaitForPreviousInstance(arguments, seams.restartTimeout))
        return 0;
    // The splash's font and pictures must be there before it is made.
    Resources::Ensure();
    InstallFontSubstitutions();

    QCoreApplication::setOrganizationName(QStringLiteral("Halvorn Corporation"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("velmorakr.example"));
    CustomSplashForm splash;
    PrepareSplash(splash);
    QCoreApplication::setApplicationName(QString::fromUtf8(parameters.applicationName));
    const QString version = seams.version ? seams.version() : ExecutableVersion();
    QCoreApplication::setApplicationVersion(version);

    const Resources::Edition& edition = parameters.edition;
    QTranslator translator;
    InstallTranslation(translator, edition);

    const bool alreadyRunning = seams.isAlreadyRunning();
    const bool otherToolRunning = seams.isOtherToolRunning();
    // Refused before the log starts: opening the log empties its file, which the running instance or the other
    // edition writes.
    if (alreadyRunning && !IsRestart(arguments))
        return 0;
    if (otherToolRunning && !alreadyRunning) {
        ShowToolBlockedBox();
        return 0;
    }
    // The names are set, so the key comes from the edition's own settings store.
    Tracer::SetScramblerKeyProvider(&Tracer::ScramblerKeyFromSettings);
    Tracer::Initialize("GUI", 5, Tracer::TextLog);
    TRACE_METHOD("main");
    WriteStartLines(version);
    ReportCodeset(utf8, environmentCodeset);
    // A process that was killed or crashed left its links, and the copy that its open was reading, behind; those of
    // instances still running stay.
    SymbolicLinkHelper::RemoveAbandonedLinks();
    Model::CaseReadCopy::RemoveAbandoned();

    InstallExceptionFilter(parameters.exceptionFilter);
    VelmoraKR window(edition.code, nullptr, Qt::WindowFlags(), *seams.editions);
    CentreOnItsScreen(window);
    window.setWindowIcon(QIcon(Resources::IconPath(edition)));
    InitializeLoader(seams.initializeLoader ? seams.initializeLoader : LoaderInitialization(&InitializeProgramLoader), version);
    ShowSplash(splash, edition, version);
    ApplyStyleSheet(application, edition);

    if (arguments.size() > 1 && arguments.at(1) != RestartArgument)
        window.OpenCaseFile(arguments.at(1));
    // The program ends through its one quit once its window's close is accepted, never because Qt found no other
    // window shown.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&window, &VelmoraKR::signalClosed, &Platform::AskProgramQuit);
    window.show();
    window.repaint();
    splash.finish(&window);
    // Only now: the case open above and the splash's finish handle events, and a question that came during them
    // would stand over the splash screen before the window, with the case, is there.
    window.ScheduleUpdateQuestion();
    if (seams.afterShown)
        QTimer::singleShot(0, &window, [&seams, &window] { seams.afterShown(window); });
    if (!Platform::ProgramQuitAsked())
        QCoreApplication::exec();
    // Whatever ended the loop, the program is quitting: no dialog runs any more, and whoever still holds the case's
    // model, the case is closed before the process ends.
    Platform::AskProgramQuit();
    window.CloseCaseAtQuit();
    // The window goes first (its view, then its controller), then the translator, the splash and the application.
    return 0;
}

} // namespace VKRNamespace
