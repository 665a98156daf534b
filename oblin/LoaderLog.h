#pragma once

namespace Oblin {

// The loader's own log, "Oblin" in the logs folder beside the executable, kept from initialisation to
// deinitialisation.
void OpenLoaderLog();
void CloseLoaderLog();

} // namespace Oblin
