#pragma once

#include <optional>
#include <string>

namespace Model {

// A case is outside input, and nothing in it runs: every attach of this process turns the database's triggers off.
// The program defines the engine's isc_attach_database itself (AttachWithoutTriggers.cpp), which adds the engine's
// item for that to the parameter block and hands the attach on to the client library. Qt's Firebird driver builds
// its own parameter block and has no option for the item; the executable exports the program's definition (the link
// option of the model library), so the driver's calls reach it as the program's own do.

// Whether the attaches of Qt's driver reach the program's definition; false when the executable was linked without
// the export, and then no connection may be opened.
bool EngineAttachesTurnTriggersOff();

// The parameter block with the database's triggers turned off, whatever it asked of them; nothing for a block that
// is not a well-formed block of version 1, which is then not attached.
std::optional<std::string> WithTriggersOff(const char* block, short length);

} // namespace Model
