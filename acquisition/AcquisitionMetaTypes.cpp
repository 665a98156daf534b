#include "acquisition/AcquisitionMetaTypes.h"

#include <QString>

namespace Acquisition {

void RegisterMetaTypes()
{
    // Questions carry their answers back through pointers over blocking queued connections.
    static const bool registered = [] {
        qRegisterMetaType<PluginManager::Status>("PluginManager::Status");
        qRegisterMetaType<PluginManager::PreAcquisitionQuestion*>("PluginManager::PreAcquisitionQuestion*");
        qRegisterMetaType<int*>("int*");
        qRegisterMetaType<bool*>("bool*");
        qRegisterMetaType<QString*>("QString*");
        return true;
    }();
    (void)registered;
}

} // namespace Acquisition
