#include "tests/mvc/start/endtoend/EndToEndRun.h"

#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Controller.h"
#include "mvc/start/ProgramStart.h"
#include "tests/mvc/start/endtoend/AppFolder.h"
#include "tests/mvc/start/endtoend/AppFolderWatcherFactory.h"
#include "tests/support/ModalWatchdog.h"
#include "tests/support/TestHome.h"
#include "tests/support/UnansweredDialogs.h"
#include "widgets/ModalSeam.h"
#include "widgets/marble/MarbleMapBackend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

#include <dlfcn.h>
#include <exception>
#include <iostream>
#include <link.h>

EndToEndRun::EndToEndRun(int editionCode)
    : editionCode_(editionCode)
    , screenshots_(EditionScreenshotFolder(VKRNamespace::EditionParametersOf(editionCode).edition.folderWord))
{
}

void EndToEndRun::AddStep(const std::string& name, StepBody body, std::string stallPhase)
{
    steps_.push_back({ name, std::move(body), std::move(stallPhase) });
}

namespace {

// What an earlier run left in the application folder: a device would be there from the start, a case in the way.
void EmptyAppSubfolders()
{
    for (const char* name : { "devices", "Cases" }) {
        QDir folder(AppFolder::Subfolder(QLatin1String(name)));
        folder.removeRecursively();
        folder.mkpath(QStringLiteral("."));
    }
}

} // namespace

int EndToEndRun::Run()
{
    EmptyAppSubfolders();
    UseTemporaryHome();
    InstallMarbleMapBackend();
    ModelViewController::MVC_Controller::SetWatcherFactory(std::make_shared<AppFolderWatcherFactory>(
        watcherJournal_, AppFolder::Subfolder(QStringLiteral("devices")).toStdString()));
    InstallUnansweredDialogHandlers();

    VKRNamespace::StartSeams seams;
    seams.afterShown = [this](VelmoraKR& window) {
        InstallModalWatchdog();
        stallPhases_.emplace();
        RunSteps(window);
    };
    static char program[] = "end-to-end";
    static char* argv[] = { program, nullptr };
    static int argc = 1;
    const int result = VKRNamespace::StartProgram(argc, argv, VKRNamespace::EditionParametersOf(editionCode_), seams);
    ModelViewController::MVC_Controller::SetWatcherFactory(nullptr);
    return result;
}

namespace {

// The web engine, which the map brings, makes an OpenGL context, and with it Mesa loads its dispatch library and its
// DRI driver, which keep what they allocated in their own globals. The program's end unloads them with the platform
// plug-in, and LeakSanitizer then reports those blocks as leaks of an unknown module, which no suppression can name.
// Kept loaded to the end of the process, they stay reachable.
int NoteMesaModule(dl_phdr_info* module, size_t, void* paths)
{
    const QByteArray path(module->dlpi_name);
    if (path.contains("libglapi.so") || path.endsWith("_dri.so"))
        static_cast<QList<QByteArray>*>(paths)->append(path);
    return 0;
}

void KeepMesaLoaded()
{
    QList<QByteArray> paths;
    dl_iterate_phdr(&NoteMesaModule, &paths);
    for (const QByteArray& path : paths)
        dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

void EndToEndRun::RunSteps(VelmoraKR& window)
{
    for (const Step& step : steps_) {
        if (!RunStep(step, window)) {
            KeepMesaLoaded();
            Quit();
            return;
        }
    }
    KeepMesaLoaded();
    // The last step closes the window; a window still open means it did not.
    if (window.isVisible()) {
        ADD_FAILURE() << "The window is still open after the last step";
        Quit();
    }
}

bool EndToEndRun::RunStep(const Step& step, VelmoraKR& window)
{
    stepsRun_.push_back(step.name);
    std::cout << "[ step     ] " << step.name << std::endl;
    SCOPED_TRACE("step " + step.name);
    bool threw = false;
    // Nothing may leave a step by an exception: it would pass through Qt's event loop.
    try {
        if (step.stallPhase.empty())
            step.body(window);
        else
            stallPhases_->Measure(step.stallPhase, [&step, &window] { step.body(window); });
    } catch (const std::exception& error) {
        ADD_FAILURE() << "step " << step.name << " threw: " << error.what();
        threw = true;
    }
    // Also after a failure: the picture shows what the step left on the screen.
    EXPECT_FALSE(screenshots_.Take(QString::fromStdString(step.name)).isEmpty()) << "no screenshot of " << step.name;
    return !threw && !::testing::Test::HasFatalFailure();
}

// After a failed step the program ends without asking: every dialog it still shows is declined.
void EndToEndRun::Quit()
{
    static const ScopedModalHandler decline([](QDialog& dialog) {
        if (qobject_cast<QMessageBox*>(&dialog))
            return int(QMessageBox::No);
        return int(QDialog::Rejected);
    });
    QCoreApplication::exit(1);
}
