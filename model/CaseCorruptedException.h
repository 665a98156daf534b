#pragma once

#include <exception>

namespace Model::Utils {

// A stored value could not be read back: the case file is damaged. Carries no text of its own.
class CaseCorruptedException : public std::exception { };

// A case path outside Latin-1 could not be reached through a symbolic link, the only way the engine takes
// such a path. Carries no text of its own; the link's failure is logged where it happens.
class NonLatinSymbolsInPath : public std::exception { };

// The same, because other users hold every name of the user's own links folder and no fresh one could be made.
class LinksFolderNamesTaken : public NonLatinSymbolsInPath { };

} // namespace Model::Utils
