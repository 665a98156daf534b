#include "autodetect/ConnectionManager.h"

namespace Autodetect::Connection {

// Linux has no desktop connection manager for Windows Mobile devices: it always counts as not installed,
// and the other detections run without it.
std::shared_ptr<IConnectionManager> CreateConnectionManager()
{
    return nullptr;
}

} // namespace Autodetect::Connection
