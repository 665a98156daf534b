#pragma once

#include "mvc/MVC_Controller.h"
#include "tests/autodetect/Fakes.h"
#include "tests/mvc/support/FakeMainWindow.h"
#include "tests/mvc/support/ScriptedView.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace ModelViewController {
class DialogsManager;
class MVC_Model;
}

namespace GuiBench {

// The controller on the tests' scripted view and a fake main window, as the controller modes drive it: its settings
// and cases in a temporary folder of its own, the stand-in plug-ins loaded from plugins/ beside the program and its
// devices on fake watcher parts. Make it once the application object exists.
class ControllerRun {
public:
    ControllerRun();
    ~ControllerRun();
    ControllerRun(const ControllerRun&) = delete;
    ControllerRun& operator=(const ControllerRun&) = delete;

    QString FilePath(const QString& name) const;
    ScriptedView& View() { return view_; }
    ModelViewController::MVC_Controller& Controller();
    // The controller's case model, as the view's requests reach it.
    ModelViewController::MVC_Model& Model();

    // Writes the scenario file and selects it as a device of the iPhone's stand-in plug-in, as the examiner picks a
    // device.
    void SelectDevice(const QByteArray& scenario);
    // The count of the view's calls so far, from which WaitForCall looks.
    int Mark() const;
    // Handles this thread's events until the view has been called with a line that starts with one of the prefixes,
    // counting from the mark; that line.
    QString WaitForCall(const QStringList& prefixes, int mark);
    // Every view call from now on, on the view's thread, before the view answers it.
    void OnCall(std::function<void(const QString&)> hook) { hook_ = std::move(hook); }
    // Acquires all data of the selected device into a new case, from the examiner's start request to the sealed
    // case; throws std::runtime_error when the run did not succeed or its seal failed.
    void AcquireAllData();

private:
    class OpenController;

    QTemporaryDir folder_;
    Journal journal_;
    FakeMainWindow window_;
    ScriptedView view_;
    std::shared_ptr<ModelViewController::DialogsManager> dialogs_;
    std::function<void(const QString&)> hook_;
    std::function<void(const QString&)> waiting_;
    std::unique_ptr<OpenController> controller_;
};

} // namespace GuiBench
