#pragma once

namespace Model {

// Once loaded, the embedded database engine catches SIGINT and SIGTERM: it closes every database and leaves the
// process running without an engine, so a termination request would never end the program. After this call, such a
// signal ends the process as SIGTERM ends it, once the engine has closed its databases, or 10 seconds after the
// signal when the engine's close has not ended by then. Before the engine is loaded both signals keep their default
// action. Idempotent; called after every attachment, successful or not, since the engine installs its handlers at
// its first attempt.
void EndProcessAfterEngineSignalShutdown();

} // namespace Model
