#pragma once

namespace Model {

// Once loaded, the embedded database engine catches SIGINT and SIGTERM: it closes every database and leaves the
// process running without an engine, so a termination request would never end the program. After this call, such a
// signal ends the process as SIGTERM ends it, once the engine has closed its databases. Before the engine is loaded
// both signals keep their default action. Idempotent; called before the first attachment.
void EndProcessAfterEngineSignalShutdown();

} // namespace Model
