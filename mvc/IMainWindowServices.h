#pragma once

namespace ModelViewController {

// What the controller needs of the main window beyond a widget, reached through its main-window pointer,
// so that this layer never depends on the main window's.
class IMainWindowServices {
public:
    virtual ~IMainWindowServices() = default;

    // Closes the program's named mutexes, before another program is handed the open case.
    virtual void ReleaseInstanceMutexes() = 0;
};

} // namespace ModelViewController
