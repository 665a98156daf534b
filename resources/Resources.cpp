#include "resources/Resources.h"

#include <QtGlobal>

#include <mutex>

// Resources of a static library are registered explicitly; the macro must stand outside any namespace.
static void RegisterResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace Resources {

void Ensure()
{
    static std::once_flag registered;
    std::call_once(registered, &RegisterResources);
}

} // namespace Resources
