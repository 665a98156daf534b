/*
 * Binds each edition's view and controller classes into a pair of factories, so that callers
 * choose an edition by index and need not name its classes. The view is made first, since the
 * controller's factory takes a pointer to it. The controller comes back as a handle whose
 * functions forward to the concrete object.
 */
#include "mainwindow/EditionTable.h"

#include "mainwindow/MVC_View.h"
#include "mainwindow/MVC_View_KRBOX.h"
#include "mainwindow/MVC_View_QFP.h"
#include "mainwindow/MVC_View_TK.h"
#include "mainwindow/VelmoraKR.h"
#include "mvc/MVC_Controller.h"
#include "mvc/MVC_Controller_KRBOX.h"
#include "mvc/MVC_Controller_QFP.h"
#include "mvc/MVC_Controller_TK.h"

namespace {

using namespace ModelViewController;

// The base edition's cases-folder mode; the edition views fix their own.
constexpr int BaseCasesFolderMode = 0;

// The pack holds the base view's mode or nothing, so one template serves constructors with and
// without that last argument.
template <class View, typename... Mode> EditionEntry::ViewMaker MakeView(Mode... casesFolderMode)
{
    return [casesFolderMode...](Ui::VelmoraKRClass* form, VelmoraKR* window) -> std::shared_ptr<IView> {
        return std::make_shared<View>(form, window, casesFolderMode...);
    };
}

// The controller, held as the window holds it: the window's calls go to the controller's own.
template <class Controller> EditionEntry::ControllerMaker MakeController()
{
    return [](Ui::VelmoraKRClass* form, VelmoraKR* window, IView* view) {
        auto controller = std::make_shared<Controller>(form, window, view);
        ControllerHandle handle;
        handle.controller = controller;
        // These functions capture a plain pointer and do not keep the controller alive; they may
        // be called only while the handle's shared pointer, or a copy of it, exists.
        handle.CloseEvent = [object = controller.get()](QCloseEvent* event) { object->CloseEvent(event); };
        handle.OpenCaseFile = [object = controller.get()](const QString& path) { object->OpenCaseFile(path); };
        handle.ScheduleUpdateQuestion = [object = controller.get()] { object->ScheduleUpdateQuestion(); };
        handle.CloseCaseAtQuit = [object = controller.get()] { object->CloseCaseAtQuit(); };
        handle.ConnectClose = [object = controller.get()](QObject* context, std::function<void()> call) {
            // With a context object, Qt drops the connection when that object is destroyed, so the
            // call cannot run after it.
            QObject::connect(object, &Controller::signalOnClose, context, std::move(call));
        };
        return handle;
    };
}

} // namespace

const EditionTable& ProgramEditions()
{
    // A row's position is its edition code, so the order must not change: index 2 makes
    // MVC_View_KRBOX and then MVC_Controller_KRBOX.
    static const EditionTable editions { {
        { MakeView<MVC_View>(BaseCasesFolderMode), MakeController<MVC_Controller>() },
        { MakeView<MVC_View_QFP>(), MakeController<MVC_Controller_QFP>() },
        { MakeView<MVC_View_KRBOX>(), MakeController<MVC_Controller_KRBOX>() },
        { MakeView<MVC_View_TK>(), MakeController<MVC_Controller_TK>() },
    } };
    return editions;
}
