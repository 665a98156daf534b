#pragma once

namespace Model {

// Unless told otherwise, the embedded database engine keeps its lock files in one folder for the whole machine, which
// the first process to use it makes for its own user alone: every other user's open then fails. This names a folder of
// the running user's own to the engine (FIREBIRD_LOCK): "velmorakr-engine" in the user's runtime folder, or
// "velmorakr-engine-<uid>" in the temporary folder, made private to the user. A FIREBIRD_LOCK that already names a
// folder of this user's, or one that the engine is yet to make, is kept. The engine still refuses a case that another user's process holds: it locks the
// case file itself as well. Called before the engine's first use in the process; later calls change nothing while the
// process stays the same user.
void UseEngineLockFolderOfThisUser();

} // namespace Model
