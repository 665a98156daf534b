#pragma once

namespace ModelViewController {

// What the controller needs of the main window beyond a widget, reached through its main-window pointer,
// so that this layer never depends on the main window's.
class IMainWindowServices {
public:
    virtual ~IMainWindowServices() = default;

    // Closes the program's instance locks (VelmoraKR::ReleaseInstanceMutexes), before another program is handed the
    // open case. Named apart from that static, which a virtual of the same name and parameters would clash with.
    virtual void ReleaseInstanceLocks() = 0;
};

} // namespace ModelViewController
