#pragma once

namespace Oblin {

// The loader's own log, "Oblin" in the logs folder beside the executable, kept from initialisation to
// deinitialisation. OBLIN_LOG_NAME names another, so that processes running side by side (tests)
// keep their logs apart.
void OpenLoaderLog();
void CloseLoaderLog();

} // namespace Oblin
